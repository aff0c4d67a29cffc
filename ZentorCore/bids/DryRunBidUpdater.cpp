#include "ZentorCore/bids/BidUpdating.h"

namespace zentor {

std::vector<BulkUpdateResult> DryRunBidUpdater::updateBids(const std::vector<KeywordBidUpdate>& updates,
                                                           std::stop_token) {
    std::vector<BulkUpdateResult> results;
    results.reserve(updates.size());
    for (const KeywordBidUpdate& update : updates) {
        results.push_back(BulkUpdateResult{update.keywordId, true, std::nullopt, false});
    }
    return results;
}

}  // namespace zentor
