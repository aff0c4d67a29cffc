#include "Zentor/session/AppleBids.h"

#include "ZentorCore/bids/BidEditPlan.h"
#include "ZentorCore/rank/RankModel.h"

namespace zentor {

namespace {

template <typename Item, typename Id, typename Bid, typename Inherited>
bool putBack(std::vector<Item>& items, const AppleBids& bids, Id id, Bid bid, Inherited inherited) {
    bool changed = false;
    for (Item& item : items) {
        const auto apple = bids.find(item.*id);
        if (apple == bids.end()) continue;
        if (item.*bid == apple->second.first && item.*inherited == apple->second.second) continue;
        item.*bid = apple->second.first;
        item.*inherited = apple->second.second;
        changed = true;
    }
    return changed;
}

}  // namespace

bool putBackAppleBids(std::vector<KeywordRankStatus>& statuses, const AppleBids& bids) {
    return putBack(statuses, bids, &KeywordRankStatus::keywordId, &KeywordRankStatus::currentBid,
                   &KeywordRankStatus::bidInherited);
}

bool putBackAppleBids(std::vector<BidTarget>& targets, const AppleBids& bids) {
    return putBack(targets, bids, &BidTarget::keywordId, &BidTarget::current, &BidTarget::inherited);
}

}  // namespace zentor
