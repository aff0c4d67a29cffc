// Bids set in test mode: shown in the tree with their mark, never written to the cache, and
// kept until Apple's own bid replaces them or the campaigns' refresh replaces the tree.
#include "Zentor/campaigns/model/CampaignsModel.h"

namespace zentor {

// A keyword given 1.50 and then 2.00 over its own 1.00 keeps 1.00 as its real bid, because the
// second call finds it in testBids_ already.
void CampaignsModel::addTestBids(const std::map<std::int64_t, Money>& bids) {
    if (bids.empty()) return;
    // The keyword's own bid before its first test bid is what the cache keeps.
    for (auto& [campaignId, campaign] : nodes_) {
        for (const AdGroupNode& adGroup : campaign.adGroups) {
            for (const KeywordNode& keyword : adGroup.keywords) {
                if (bids.count(keyword.id) && !testBids_.count(keyword.id))
                    realBids_.insert_or_assign(keyword.id, std::pair{keyword.bid, keyword.bidInherited});
            }
        }
    }
    // Must follow the loop above, which tells a first test bid by its absence from testBids_, and
    // applyBids must come after both, since it changes the bids to be remembered.
    for (const auto& [id, bid] : bids) testBids_.insert_or_assign(id, bid);
    applyBids(bids);
    publishResult();
    emit testBidsChanged();
}

// Drops the marks and the remembered bids but leaves the tree's bids as they are.
void CampaignsModel::removeTestBids(const std::set<std::int64_t>& keywordIds) {
    bool changed = false;
    for (std::int64_t id : keywordIds) {
        // The erase stands before the || so that it runs for every id, even once changed is true.
        changed = testBids_.erase(id) > 0 || changed;
        realBids_.erase(id);
    }
    if (changed) emit testBidsChanged();
}

// Works on the given campaign and maps alone and returns whether a bid was put back.
bool CampaignsModel::putBackRealBids(CampaignNode& campaign, const RealBids& realBids,
                                     const std::map<std::int64_t, Money>& testBids) {
    bool changed = false;
    for (AdGroupNode& adGroup : campaign.adGroups) {
        for (KeywordNode& keyword : adGroup.keywords) {
            auto real = realBids.find(keyword.id);
            auto test = testBids.find(keyword.id);
            // A bid that no longer equals the test bid was replaced since and stays: with a test
            // bid of 1.50 and 1.20 in the tree, 1.20 is kept.
            if (real == realBids.end() || test == testBids.end() || keyword.bid != test->second) continue;
            keyword.bid = real->second.first;
            keyword.bidInherited = real->second.second;
            changed = true;
        }
    }
    return changed;
}

// Expects a campaign with its real bids: the bid found here overwrites the remembered one, so a
// test bid already in place would be taken for the real one.
void CampaignsModel::showTestBids(CampaignNode& campaign) {
    if (testBids_.empty()) return;
    for (AdGroupNode& adGroup : campaign.adGroups) {
        for (KeywordNode& keyword : adGroup.keywords) {
            auto test = testBids_.find(keyword.id);
            if (test == testBids_.end()) continue;
            realBids_.insert_or_assign(keyword.id, std::pair{keyword.bid, keyword.bidInherited});
            keyword.bid = test->second;
            keyword.bidInherited = false;
        }
    }
}

void CampaignsModel::forgetTestBids() {
    if (testBids_.empty()) {
        realBids_.clear();
        return;
    }
    bool reverted = false;
    for (auto& [campaignId, campaign] : nodes_) reverted = putBackRealBids(campaign, realBids_, testBids_) || reverted;
    // Cleared after the real bids are back, which needs both maps, and before the signal, so
    // observers find no test bids left.
    testBids_.clear();
    realBids_.clear();
    emit testBidsChanged();
    if (reverted) publishResult();
}

}  // namespace zentor
