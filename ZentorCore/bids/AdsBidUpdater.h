#pragma once

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/bids/BidUpdating.h"

namespace zentor {

// The live updater: Apple's bulk keyword update, 100 keywords a request.
class AdsBidUpdater : public BidUpdating {
public:
    static constexpr int chunkSize = 100;

    explicit AdsBidUpdater(AdsAPIClient client) : client_(std::move(client)) {}

    // Apple's results or error, unchanged.
    std::vector<BulkUpdateResult> updateBids(const std::vector<KeywordBidUpdate>& updates,
                                             std::stop_token stop) override;

private:
    AdsAPIClient client_;
};

}  // namespace zentor
