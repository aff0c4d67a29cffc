#pragma once

#include <optional>
#include <string>

#include "ZentorCore/bids/BidChangeEntry.h"

namespace zentor::BidMarkText {

// "2025-03-07" gives "7 Mar"; anything else comes back unchanged.
std::string shortDate(const std::string& day);
// "1 Mar – 7 Mar".
std::string range(const std::string& start, const std::string& end);
std::string newerWeekNote(const std::string& start, const std::string& end, bool statusesChanged);
// The help text of a bid mark; `oldBid` and `newBid` are already money texts.
std::string help(const BidChangeEntry& entry, const std::optional<std::string>& oldBid, const std::string& newBid);

}  // namespace zentor::BidMarkText
