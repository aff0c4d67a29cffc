#pragma once

#include "ZentorCore/platform/Decimal.h"

#include <cstdint>
#include <optional>

namespace zentor {

// The user's rule for raising bids.
struct BidPolicy {
    Decimal stepPercent;                        // 10 means +10 % of the current bid
    std::optional<Decimal> maxBid;              // ceiling for any new bid; absent: none
    std::optional<Decimal> maxIncreasePercent;  // ceiling for one raise in percent; absent: none
    std::int64_t minPopularity = 0;             // 0 or less also admits an absent popularity

    BidPolicy(Decimal stepPercent, std::optional<Decimal> maxBid, std::optional<Decimal> maxIncreasePercent,
              std::int64_t minPopularity)
        : stepPercent(stepPercent),
          maxBid(maxBid),
          maxIncreasePercent(maxIncreasePercent),
          minPopularity(minPopularity) {}

    friend bool operator==(const BidPolicy&, const BidPolicy&) = default;
};

}  // namespace zentor
