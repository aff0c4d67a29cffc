/*
 * Hands the whole list to the API client in one call, with chunkSize as its chunk limit.
 */
#include "ZentorCore/bids/AdsBidUpdater.h"

namespace zentor {

std::vector<BulkUpdateResult> AdsBidUpdater::updateBids(const std::vector<KeywordBidUpdate>& updates,
                                                        std::stop_token stop) {
    return client_.bulkUpdateKeywordBids(updates, chunkSize, std::move(stop));
}

}  // namespace zentor
