#include "ZentorCore/bids/BidMarkText.h"

#include "ZentorCore/text/ShortDayText.h"

namespace zentor::BidMarkText {

std::string help(const BidChangeEntry& entry, const std::optional<std::string>& oldBid, const std::string& newBid) {
    if (entry.isTest) return "Test bid, not sent to Apple Ads. Cleared with the next refresh.";
    return "Bid changed on " + shortDayText(entry.changedOn) + ": " + (oldBid ? *oldBid + " → " : "to ") + newBid +
           ". Rank and share update with the next weekly report.";
}

}  // namespace zentor::BidMarkText
