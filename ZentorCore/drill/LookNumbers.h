#pragma once

#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/drill/TotalsTile.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The numbers the calm and bold totals of one drill screen show: the money and funnel tiles in
// display order and the totals they were made from.
struct LookNumbers {
    std::vector<TotalsTile> tiles;
    std::vector<TotalsTile> funnel;
    DrillTotals totals;

    // The totals' money and funnel tiles (with placeholders for the revenue tiles while
    // `loadingMoney`); before anything has loaded (`placeholder`), fixed placeholder tiles
    // whatever the totals hold.
    LookNumbers(DrillTotals totals, bool loadingMoney, bool placeholder);

    // The first money tile, in tile order, whose id is one of `ids`.
    std::optional<TotalsTile> tile(std::initializer_list<std::string_view> ids) const;
    // The first funnel tile with that id.
    std::optional<TotalsTile> funnelTile(std::string_view id) const;
    bool hasNetProfit() const;

    // The conversion between two neighbouring funnel steps, as a percent text and a caption
    // such as "5% tap".
    struct StepRate {
        std::string rate;
        std::string caption;

        friend bool operator==(const StepRate&, const StepRate&) = default;
    };
    // Only impressions → taps, taps → installs and installs → trials, and only when the
    // earlier step has something to divide by.
    std::optional<StepRate> stepRate(std::string_view from, std::string_view to) const;
};

}  // namespace zentor
