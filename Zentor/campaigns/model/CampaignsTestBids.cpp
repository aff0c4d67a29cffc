#include "Zentor/campaigns/model/CampaignsTestBids.h"

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTree.h"

namespace zentor {

CampaignsTestBids::CampaignsTestBids(CampaignsModel& owner, QObject* parent) : QObject(parent), owner_(owner) {}

CampaignsTestBids::~CampaignsTestBids() = default;

void CampaignsTestBids::add(const std::map<std::int64_t, Money>& bids) {
    if (bids.empty()) return;
    CampaignsTree& tree = *owner_.tree();
    // The keyword's own bid before its first test bid is what the cache keeps.
    for (const auto& [campaignId, campaign] : tree.nodes()) {
        for (const AdGroupNode& adGroup : campaign.adGroups) {
            for (const KeywordNode& keyword : adGroup.keywords) {
                if (bids.count(keyword.id) && !bids_.count(keyword.id))
                    realBids_.insert_or_assign(keyword.id, std::pair{keyword.bid, keyword.bidInherited});
            }
        }
    }
    for (const auto& [id, bid] : bids) bids_.insert_or_assign(id, bid);
    tree.applyBids(bids);
    tree.publishResult();
    changedBids();
}

void CampaignsTestBids::remove(const std::set<std::int64_t>& keywordIds) {
    bool changed = false;
    for (std::int64_t id : keywordIds) {
        changed = bids_.erase(id) > 0 || changed;
        realBids_.erase(id);
    }
    if (changed) changedBids();
}

void CampaignsTestBids::changedBids() {
    ++generation_;
    emit testBidsChanged();
}

bool CampaignsTestBids::putBackRealBids(CampaignNode& campaign, const RealBids& realBids,
                                        const std::map<std::int64_t, Money>& testBids) {
    bool changed = false;
    for (AdGroupNode& adGroup : campaign.adGroups) {
        for (KeywordNode& keyword : adGroup.keywords) {
            auto real = realBids.find(keyword.id);
            auto test = testBids.find(keyword.id);
            if (real == realBids.end() || test == testBids.end() || keyword.bid != test->second) continue;
            keyword.bid = real->second.first;
            keyword.bidInherited = real->second.second;
            changed = true;
        }
    }
    return changed;
}

void CampaignsTestBids::show(CampaignNode& campaign) {
    if (bids_.empty()) return;
    for (AdGroupNode& adGroup : campaign.adGroups) {
        for (KeywordNode& keyword : adGroup.keywords) {
            auto test = bids_.find(keyword.id);
            if (test == bids_.end()) continue;
            realBids_.insert_or_assign(keyword.id, std::pair{keyword.bid, keyword.bidInherited});
            keyword.bid = test->second;
            keyword.bidInherited = false;
        }
    }
}

bool CampaignsTestBids::forget(std::map<std::int64_t, CampaignNode>& nodes) {
    if (bids_.empty()) {
        realBids_.clear();
        return false;
    }
    bool reverted = false;
    for (auto& [campaignId, campaign] : nodes) reverted = putBackRealBids(campaign, realBids_, bids_) || reverted;
    bids_.clear();
    realBids_.clear();
    changedBids();
    return reverted;
}

}  // namespace zentor
