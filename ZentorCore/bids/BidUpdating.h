#pragma once

#include "ZentorCore/api/BulkResults.h"

#include <stop_token>
#include <vector>

namespace zentor {

// Where bid changes are sent. Blocks; throws the sender's error when it fails as a whole.
class BidUpdating {
public:
    virtual ~BidUpdating() = default;
    virtual std::vector<BulkUpdateResult> updateBids(const std::vector<KeywordBidUpdate>& updates,
                                                     std::stop_token stop) = 0;
};

// Test mode: sends nothing and reports every update as accepted, in order.
class DryRunBidUpdater : public BidUpdating {
public:
    std::vector<BulkUpdateResult> updateBids(const std::vector<KeywordBidUpdate>& updates,
                                             std::stop_token stop) override;
};

}  // namespace zentor
