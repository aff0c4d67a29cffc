#pragma once

#include "ZentorCore/bids/BidChangeEntry.h"

#include <optional>
#include <string>

namespace zentor::BidMarkText {

// The help text of a bid mark; `oldBid` and `newBid` are already money texts.
std::string help(const BidChangeEntry& entry, const std::optional<std::string>& oldBid, const std::string& newBid);

}  // namespace zentor::BidMarkText
