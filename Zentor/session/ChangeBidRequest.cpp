#include "Zentor/session/ChangeBidRequest.h"

namespace zentor {

ChangeBidRequest::ChangeBidRequest(const std::vector<KeywordRankStatus>& statuses) {
    targets.reserve(statuses.size());
    for (const KeywordRankStatus& status : statuses) {
        BidTarget target;
        target.keywordId = status.keywordId;
        target.text = status.text;
        target.matchType = status.matchType;
        target.campaignId = status.campaignId;
        target.adGroupId = status.adGroupId;
        if (status.country) target.countries.push_back(*status.country);
        target.current = status.currentBid;
        target.inherited = status.bidInherited;
        targets.push_back(std::move(target));
    }
}

}  // namespace zentor
