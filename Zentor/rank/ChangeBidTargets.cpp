#include "Zentor/rank/ChangeBidTargets.h"

namespace zentor {

ChangeBidRequest changeBidRequestFor(const std::vector<KeywordRankStatus>& statuses) {
    ChangeBidRequest request;
    for (const auto& status : statuses) {
        BidTarget target;
        target.keywordId = status.keywordId;
        target.text = status.text;
        target.matchType = status.matchType;
        target.campaignId = status.campaignId;
        target.adGroupId = status.adGroupId;
        if (status.country) target.countries.push_back(*status.country);
        target.current = status.currentBid;
        target.inherited = status.bidInherited;
        request.targets.push_back(std::move(target));
    }
    return request;
}

}  // namespace zentor
