#pragma once

#include "ZentorCore/platform/Days.h"
#include "ZentorCore/rank/ReportRange.h"

#include <string>
#include <vector>

namespace zentor {

// What the report range button of the campaign screens shows: its label and tooltip, the
// preset entries of its menu with the active one checked. "Apply" of the custom range stores
// ReportRangeSpec::custom of the picked days. Days are whole UTC days; "today" is the day the campaigns model counts as
// today.
namespace DateRangeMenu {

struct Item {
    ReportPreset preset;
    std::string title;
    bool checked = false;

    friend bool operator==(const Item&, const Item&) = default;
};

inline constexpr const char* customTitle = "Custom range\u2026";
inline constexpr const char* popoverTitle = "Custom range";

// The twelve presets in menu order; the chosen range's preset is checked.
std::vector<Item> presets(const ReportRangeSpec& spec);
bool customChecked(const ReportRangeSpec& spec);

// The preset's title, or the custom days ("2026-03-01 to 2026-03-07", one day alone).
std::string label(const ReportRangeSpec& spec, TimePoint today);
// The label, ": " and the first and last day of the range it stands for today.
std::string tooltip(const ReportRangeSpec& spec, TimePoint today);
// "Up to 365 days; the end cannot be after today."
std::string limitNote();
// A typed date that is no date: "“2/30/2026” is not a date (M/d/yyyy); From stays 3/3/2026."
std::string refusedDate(const std::string& typed, const std::string& format, const std::string& field,
                        const std::string& kept);
// A typed date past the last day a range may end on: "“3/11/2026” is after today; From stays
// 3/3/2026."
std::string refusedLaterDate(const std::string& typed, const std::string& field, const std::string& kept);

}  // namespace DateRangeMenu

}  // namespace zentor
