#pragma once

#include <QObject>

#include "Zentor/session/AppleBids.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/drill/DrillTree.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace zentor {

class CampaignsModel;

// Bids set in test mode: shown in the campaigns tree with their mark, never written to the
// cache, and kept until Apple's own bid replaces them or a refresh replaces the tree. Each
// keyword's own bid from before its test bid is kept, so that the cache and a replaced tree
// get it back. It writes into the tree through the owner.
//
// Main thread only.
class CampaignsTestBids : public QObject {
    Q_OBJECT

public:
    // Each test-bid keyword's own bid and inherited flag from before its test bid.
    using RealBids = AppleBids;

    explicit CampaignsTestBids(CampaignsModel& owner, QObject* parent = nullptr);
    ~CampaignsTestBids() override;

    // Keyword id to the bid set in test mode; the tables mark these bids as test bids.
    const std::map<std::int64_t, Money>& bids() const { return bids_; }
    const RealBids& realBids() const { return realBids_; }
    // Counts the changes of bids(): rows made with the same count show the same test bids.
    std::uint64_t generation() const { return generation_; }
    // True when the map has no bid for the keyword.
    static bool lacksBid(std::int64_t keywordId, const std::map<std::int64_t, Money>& bids) {
        return bids.find(keywordId) == bids.end();
    }

    // Merges the bids (a newer bid replaces an older one), writes them into the loaded
    // keywords and publishes the tree again. An empty map changes nothing.
    void add(const std::map<std::int64_t, Money>& bids);
    // Apple returned these keywords' bids: they are no longer test bids.
    void remove(const std::set<std::int64_t>& keywordIds);

    // A campaign just read from Apple Ads: its keywords with a test bid show that bid, and
    // the bid Apple holds is what the cache keeps for them.
    void show(CampaignNode& campaign);
    // The tree is replaced: no bid is a test bid any more, and no keyword of `nodes` keeps an
    // amount Apple never had. True when a keyword got its own bid back.
    bool forget(std::map<std::int64_t, CampaignNode>& nodes);
    // Every keyword of the campaign still showing its test bid shows its own bid again; true
    // when one did.
    static bool putBackRealBids(CampaignNode& campaign, const RealBids& realBids,
                                const std::map<std::int64_t, Money>& testBids);

signals:
    void testBidsChanged();

private:
    void changedBids();

    CampaignsModel& owner_;
    std::map<std::int64_t, Money> bids_;
    std::uint64_t generation_ = 0;
    RealBids realBids_;
};

}  // namespace zentor
