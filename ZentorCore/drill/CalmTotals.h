#pragma once

#include "ZentorCore/drill/LookNumbers.h"

#include <optional>
#include <string>
#include <vector>

namespace zentor::CalmTotals {

// How a KPI cell is coloured: not at all, a muted value, or the value and the cell's fill in
// the good or bad tone.
enum class Shade { plain, muted, good, bad };

// One cell of the calm money strip.
struct KPIItem {
    std::string id;
    std::string label;
    std::string value;
    std::string help;
    Shade shade = Shade::plain;
    bool placeholder = false;
    std::optional<double> ratio;  // the return the meter shows
    bool withMeter = false;

    friend bool operator==(const KPIItem&, const KPIItem&) = default;
};

inline constexpr const char* breakEvenNote = "line = break-even (1.00\u00D7)";
inline constexpr const char* cpiLabel = "Cost per install";

// Spend, revenue, Apple's share (as a deduction), profit (net when known) and the return with
// its meter, as far as the tiles go.
std::vector<KPIItem> kpiItems(const LookNumbers& numbers);

// The funnel tiles shown as steps: impressions, taps, installs, trials and purchases, as far as
// they exist.
std::vector<TotalsTile> flowSteps(const LookNumbers& numbers);

// The width of a connector between two steps: 28 without a caption, 96 for a caption of up to
// 14 characters, 124 for a longer one.
int connectorWidth(const std::optional<std::string>& caption);

}  // namespace zentor::CalmTotals
