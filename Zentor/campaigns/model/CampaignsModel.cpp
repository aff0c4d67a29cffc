#include "Zentor/campaigns/model/CampaignsModel.h"

#include "ZentorCore/drill/DrillDownBuilder.h"

namespace zentor {

void CampaignsModel::addTestBids(const std::map<std::int64_t, Money>& bids) {
    if (bids.empty()) return;
    for (const auto& [id, bid] : bids) testBids_.insert_or_assign(id, bid);
    applyBids(bids);
    publishResult();
    emit testBidsChanged();
}

void CampaignsModel::removeTestBids(const std::set<std::int64_t>& keywordIds) {
    bool changed = false;
    for (std::int64_t id : keywordIds) changed = testBids_.erase(id) > 0 || changed;
    if (changed) emit testBidsChanged();
}

void CampaignsModel::clearTestBids() {
    if (testBids_.empty()) return;
    testBids_.clear();
    emit testBidsChanged();
}

void CampaignsModel::applyBids(const std::map<std::int64_t, Money>& bids) {
    for (CampaignNode& campaign : loaded_) {
        for (AdGroupNode& adGroup : campaign.adGroups) {
            for (KeywordNode& keyword : adGroup.keywords) {
                auto bid = bids.find(keyword.id);
                if (bid == bids.end()) continue;
                keyword.bid = bid->second;
                keyword.bidInherited = false;
            }
        }
    }
}

std::set<std::int64_t> CampaignsModel::campaignIds(const std::vector<std::int64_t>& containingKeywords) const {
    const std::set<std::int64_t> wanted(containingKeywords.begin(), containingKeywords.end());
    std::set<std::int64_t> ids;
    for (const CampaignNode& campaign : loaded_) {
        if (!campaign.childrenLoaded) continue;
        for (const AdGroupNode& adGroup : campaign.adGroups) {
            for (const KeywordNode& keyword : adGroup.keywords) {
                if (wanted.count(keyword.id)) ids.insert(campaign.id);
            }
        }
    }
    return ids;
}

void CampaignsModel::publishResult() {
    if (!range_) return;
    DrillDownResult result;
    result.campaigns = DrillDownBuilder::sortedBySpend(loaded_);
    result.range = *range_;
    if (result_) result.warnings = result_->warnings;
    result_ = std::move(result);
    emit resultChanged();
}

}  // namespace zentor
