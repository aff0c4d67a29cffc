/*
 * Sends proposed bid changes through an updater and matches the answers back to them, and sums up
 * changes per currency. apply() returns one result per change, in the order given, whatever order
 * the answers come in. An exception from the updater passes through, and then there are no
 * results.
 */
#include "ZentorCore/bids/BidApplier.h"

#include <algorithm>
#include <unordered_map>

namespace zentor::BidApplier {

std::vector<BidChangeResult> apply(const std::vector<BidChange>& changes, BidUpdating& updater, bool dryRun,
                                   std::stop_token stop) {
    std::vector<KeywordBidUpdate> updates;
    updates.reserve(changes.size());
    for (const BidChange& change : changes) updates.push_back(KeywordBidUpdate{change.keywordId, change.newBid});

    DryRunBidUpdater dryRunUpdater;
    // In a dry run the caller's updater is never called; the rest of the path is the same.
    BidUpdating& chosen = dryRun ? static_cast<BidUpdating&>(dryRunUpdater) : updater;
    const std::vector<BulkUpdateResult> answers = chosen.updateBids(updates, std::move(stop));

    // The first answer for a keyword wins.
    std::unordered_map<std::int64_t, const BulkUpdateResult*> byKeyword;
    // The map points into answers, which must live until the results are built.
    for (const BulkUpdateResult& answer : answers) byKeyword.try_emplace(answer.keywordId, &answer);

    std::vector<BidChangeResult> results;
    results.reserve(changes.size());
    for (const BidChange& change : changes) {
        auto found = byKeyword.find(change.keywordId);
        if (found == byKeyword.end()) {
            // A keyword without an answer is reported as not successful and also as unknown.
            results.push_back(BidChangeResult{change, false, "no result returned", true});
        } else {
            const BulkUpdateResult& answer = *found->second;
            results.push_back(BidChangeResult{change, answer.success, answer.errorMessage, answer.unknown});
        }
    }
    return results;
}

std::vector<CurrencyTotal> totals(const std::vector<BidChange>& changes) {
    std::vector<CurrencyTotal> out;
    for (const BidChange& change : changes) {
        auto total = std::find_if(out.begin(), out.end(),
                                  [&](const CurrencyTotal& t) { return t.currency == change.newBid.currency; });
        if (total == out.end()) {
            out.push_back(CurrencyTotal{change.newBid.currency, 0, Decimal(0), Decimal(0)});
            // push_back may move the elements, so the iterator is taken anew.
            total = std::prev(out.end());
        }
        total->count += 1;
        total->oldTotal += change.oldBid.value();
        total->newTotal += change.newBid.value();
    }
    return out;
}

}  // namespace zentor::BidApplier
