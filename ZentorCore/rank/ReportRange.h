#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Days.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The report range the user picks for the campaign drill-down.
enum class ReportPreset {
    today,
    yesterday,
    last7,
    last14,
    last30,
    last90,
    lastWeek,
    last4Weeks,
    last12Weeks,
    thisMonth,
    lastMonth,
    last3Months,
    custom,
};

std::string rawValue(ReportPreset preset);
std::optional<ReportPreset> reportPresetFromRawValue(std::string_view text);  // exact match only
std::string title(ReportPreset preset);
const std::vector<ReportPreset>& allReportPresets();
// Every preset but `custom`, in menu order.
const std::vector<ReportPreset>& menuReportPresets();

struct ReportRangeSpec {
    ReportPreset preset = ReportPreset::last7;
    std::optional<std::string> customStart;  // day text; only for `custom`
    std::optional<std::string> customEnd;

    static constexpr int maxDays = 365;

    // Last 7 days.
    static ReportRangeSpec defaultSpec() { return {}; }

    // The end no later than today, the start no later than the end, and at most 365 days.
    static DayRange clamp(TimePoint start, TimePoint end, TimePoint today);
    // A custom spec holding the clamped days.
    static ReportRangeSpec custom(TimePoint start, TimePoint end, TimePoint today);

    // The range for the day `today`; a custom spec without two readable days resolves as last7.
    DayRange resolve(TimePoint today) const;
    // The text of the report range button.
    std::string title(TimePoint today) const;

    // {"preset": raw value, "customStart"?, "customEnd"?}. Reading throws JSONDecodingError for
    // a missing or unknown preset.
    Json toJson() const;
    static ReportRangeSpec fromJson(const Json& json);

    friend bool operator==(const ReportRangeSpec&, const ReportRangeSpec&) = default;
};

}  // namespace zentor

template <>
struct std::hash<zentor::ReportRangeSpec> {
    std::size_t operator()(const zentor::ReportRangeSpec& spec) const noexcept {
        std::size_t h = std::hash<int>()(static_cast<int>(spec.preset));
        auto mix = [&h](const std::optional<std::string>& text) {
            h = h * 31 + (text ? std::hash<std::string>()(*text) + 1 : 0);
        };
        mix(spec.customStart);
        mix(spec.customEnd);
        return h;
    }
};
