#pragma once

#include "ZentorCore/drill/DrillColumn.h"

#include <optional>
#include <string>

namespace zentor {

// Which data-dependent columns can show, and why not.
struct ColumnAvailability {
    bool revenue = true;
    bool proceeds = true;
    bool trials = true;
    bool purchases = true;
    bool rank = true;
    bool share = true;
    std::string revenueReason = "Connect RevenueCat";
    std::string rankReason = "Run the Rank check";
    bool revenueLoading = false;

    ColumnAvailability(bool revenue, bool trials, bool purchases, bool rank, bool share, std::string revenueReason,
                       std::string rankReason, bool proceeds);

    // Every flag true, the default reasons, not loading.
    static ColumnAvailability all();

    // RevenueCat columns show while their numbers load; rank columns only with rank data.
    bool isAvailable(DrillColumn column) const;
    // Why an unavailable column cannot show; nothing for an available one.
    std::optional<std::string> reason(DrillColumn column) const;

    friend bool operator==(const ColumnAvailability&, const ColumnAvailability&) = default;
};

}  // namespace zentor
