#include "ZentorCore/bids/BidEditPlan.h"

#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/platform/NumberText.h"

#include <algorithm>

namespace zentor {

namespace {

bool hasWarning(const BidEditRow& row, BidEditWarning warning) {
    return std::find(row.warnings.begin(), row.warnings.end(), warning) != row.warnings.end();
}

}  // namespace

bool BidEditRow::isExcluded() const {
    return hasWarning(*this, BidEditWarning::invalid) || hasWarning(*this, BidEditWarning::noCurrentBid);
}

bool BidEditRow::isUnchanged() const { return hasWarning(*this, BidEditWarning::unchanged); }

bool BidEditRow::willChange() const { return newBid && !isExcluded() && !isUnchanged(); }

std::optional<Decimal> BidEditRow::difference() const {
    if (!target.current || !newBid) return std::nullopt;
    return newBid->value() - target.current->value();
}

std::optional<BidChange> BidEditRow::change() const {
    if (!willChange() || !target.current) return std::nullopt;
    return BidChange{target.keywordId, target.text,     target.matchType, target.campaignId, target.adGroupId,
                     target.countries, *target.current, *newBid,          "Changed by hand"};
}

std::vector<BidChange> BidEditPlan::changes() const {
    std::vector<BidChange> out;
    for (const BidEditRow& row : rows) {
        if (auto change = row.change()) out.push_back(std::move(*change));
    }
    return out;
}

std::int64_t BidEditPlan::up() const {
    return std::count_if(rows.begin(), rows.end(), [](const BidEditRow& row) {
        return row.willChange() && row.difference().value_or(Decimal(0)) > Decimal(0);
    });
}

std::int64_t BidEditPlan::down() const {
    return std::count_if(rows.begin(), rows.end(), [](const BidEditRow& row) {
        return row.willChange() && row.difference().value_or(Decimal(0)) < Decimal(0);
    });
}

std::int64_t BidEditPlan::excludedCount() const {
    return std::count_if(rows.begin(), rows.end(), [](const BidEditRow& row) { return row.isExcluded(); });
}

std::string BidEditPlan::summary() const {
    if (!inputValid) return "Enter a value";
    const std::size_t count = changes().size();
    if (count == 0) return "No bids will change";
    return counted(static_cast<std::int64_t>(count), "bid") + " will change: " + formatInt(up()) + " up, " +
           formatInt(down()) + " down";
}

std::optional<BidChange> BidEditPlan::largestIncrease() const {
    std::optional<BidChange> best;
    Decimal bestIncrease;
    for (BidChange& change : changes()) {
        const Decimal increase = change.newBid.value() - change.oldBid.value();
        if (increase > Decimal(0) && (!best || increase > bestIncrease)) {
            bestIncrease = increase;
            best = std::move(change);
        }
    }
    return best;
}

std::optional<std::string> BidEditPlan::largestIncreaseText() const {
    const std::optional<BidChange> change = largestIncrease();
    if (!change) return std::nullopt;
    const Decimal oldValue = change->oldBid.value();
    const Decimal newValue = change->newBid.value();
    const std::string& newCurrency = change->newBid.currency;
    return "Largest increase: " + change->text + " +" + formatMoney(newValue - oldValue, newCurrency) + " (" +
           formatMoney(oldValue, change->oldBid.currency) + " → " + formatMoney(newValue, newCurrency) + ")";
}

}  // namespace zentor
