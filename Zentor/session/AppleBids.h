#pragma once

#include "ZentorCore/api/Money.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zentor {

struct BidTarget;
struct KeywordRankStatus;

// Keyword id to the bid Apple holds for the keyword (none when it is not known) and whether
// that bid is the ad group's default: what a screen showed before a bid set in test mode took
// its place, and shows again when test mode ends.
using AppleBids = std::map<std::int64_t, std::pair<std::optional<Money>, bool>>;

// Every status or target of a keyword in `bids` takes Apple's bid back; true when one changed.
bool putBackAppleBids(std::vector<KeywordRankStatus>& statuses, const AppleBids& bids);
bool putBackAppleBids(std::vector<BidTarget>& targets, const AppleBids& bids);

}  // namespace zentor
