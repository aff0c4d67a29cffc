/*
 * Answers whether a table column has data to show and, if not, which hint to give. reason() builds
 * on isAvailable(), so an available column never has a reason.
 */
#include "ZentorCore/drill/ColumnAvailability.h"

namespace zentor {

// Proceeds comes last among the parameters, though it is initialised right after revenue.
ColumnAvailability::ColumnAvailability(bool revenue, bool trials, bool purchases, bool rank, bool share,
                                       std::string revenueReason, std::string rankReason, bool proceeds)
    : revenue(revenue),
      proceeds(proceeds),
      trials(trials),
      purchases(purchases),
      rank(rank),
      share(share),
      revenueReason(std::move(revenueReason)),
      rankReason(std::move(rankReason)) {}

ColumnAvailability ColumnAvailability::all() {
    return ColumnAvailability(true, true, true, true, true, "Connect RevenueCat", "Run the Rank check", true);
}

// While revenue is loading, the columns that depend on it count as available, so they do not show
// a reason that may soon be outdated. Rank and share ignore loading.
bool ColumnAvailability::isAvailable(DrillColumn column) const {
    switch (column) {
        case DrillColumn::revenue:
        case DrillColumn::profit:
        case DrillColumn::returnBar:
        case DrillColumn::roas: return revenue || revenueLoading;
        case DrillColumn::proceeds:
        case DrillColumn::appleCut:
        case DrillColumn::netProfit:
        case DrillColumn::netRoas: return proceeds || revenueLoading;
        case DrillColumn::trials: return trials || revenueLoading;
        case DrillColumn::purchases: return purchases || revenueLoading;
        case DrillColumn::rank: return rank;
        case DrillColumn::share: return share;
        default: return true;
    }
}

std::optional<std::string> ColumnAvailability::reason(DrillColumn column) const {
    if (isAvailable(column)) return std::nullopt;
    // Checked first because revenue is already there: asking to connect RevenueCat would mislead
    // when only the proceeds are missing.
    if (DrillColumns::needsProceeds(column) && revenue) return "No proceeds data yet; reload RevenueCat";
    if (DrillColumns::needsRevenueCat(column)) return revenueReason;
    if (DrillColumns::needsRank(column)) return rankReason;
    return std::nullopt;
}

}  // namespace zentor
