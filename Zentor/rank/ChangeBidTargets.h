#pragma once

#include <vector>

#include "Zentor/bids/ChangeBidRequest.h"
#include "ZentorCore/rank/RankModel.h"

namespace zentor {

// A new change-bid request with one target per status: its keyword, match type, campaign and
// ad group, its country (if any), current bid and inherited flag.
ChangeBidRequest changeBidRequestFor(const std::vector<KeywordRankStatus>& statuses);

}  // namespace zentor
