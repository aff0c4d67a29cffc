#pragma once

#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/platform/Decimal.h"

#include <cstdint>
#include <optional>

namespace zentor {

// The totals compared before and after a refresh.
struct RefreshSnapshot {
    Decimal spend;
    std::int64_t installs = 0;
    std::optional<Decimal> revenue;
    std::optional<Decimal> proceeds;

    RefreshSnapshot(Decimal spend, std::int64_t installs, std::optional<Decimal> revenue,
                    std::optional<Decimal> proceeds)
        : spend(spend), installs(installs), revenue(revenue), proceeds(proceeds) {}
    // Spend and tap installs (not total installs) of the metrics, revenue and proceeds of the totals.
    explicit RefreshSnapshot(const DrillTotals& totals)
        : RefreshSnapshot(totals.metrics.spend, totals.metrics.installs, totals.revenue, totals.proceeds) {}

    // Spend or installs differ, or revenue (proceeds) differ where both sides have them.
    bool changed(const RefreshSnapshot& after) const;

    friend bool operator==(const RefreshSnapshot&, const RefreshSnapshot&) = default;
};

}  // namespace zentor
