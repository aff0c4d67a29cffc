#pragma once

#include "ZentorCore/bids/BidChange.h"
#include "ZentorCore/bids/BidPolicy.h"
#include "ZentorCore/platform/Decimal.h"
#include "ZentorCore/rank/RankModel.h"

#include <optional>
#include <vector>

namespace zentor::BidAdvisor {

// The raise for one bid: the step or Apple's suggestion, whichever is larger, rounded to
// cents, then held under the maximum bid and the per-run cap (both rounded down to cents).
// Never below `current`; equal to it means no raise. Nothing when current is not positive.
std::optional<Decimal> proposedBid(const Decimal& current, const std::optional<Decimal>& suggested,
                                   const BidPolicy& policy);

// At most one raise per keyword, in the order of each keyword's first qualifying status.
std::vector<BidChange> propose(const std::vector<KeywordRankStatus>& statuses, const BidPolicy& policy);

}  // namespace zentor::BidAdvisor
