#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <QObject>

#include "ZentorCore/api/Money.h"
#include "ZentorCore/drill/DrillRoute.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/drill/NavHistory.h"
#include "ZentorCore/platform/Days.h"

namespace zentor {

// The campaigns of one app, owned by its session: the loaded campaign tree with its range,
// the result the campaign screens show, the bids set in test mode, and the open drill screens
// with their back and forward history.
class CampaignsModel : public QObject {
    Q_OBJECT

public:
    explicit CampaignsModel(QObject* parent = nullptr) : QObject(parent) {}

    const std::vector<CampaignNode>& loadedCampaigns() const { return loaded_; }
    const std::optional<DayRange>& range() const { return range_; }
    const std::optional<DrillDownResult>& result() const { return result_; }

    // Keyword id to the bid set in test mode; the tables mark these bids as test bids.
    const std::map<std::int64_t, Money>& testBids() const { return testBids_; }
    // Merges the bids (a newer bid replaces an older one), writes them into the loaded
    // keywords and publishes the result again. An empty map changes nothing.
    void addTestBids(const std::map<std::int64_t, Money>& bids);
    // Apple returned these keywords' bids: they are no longer test bids.
    void removeTestBids(const std::set<std::int64_t>& keywordIds);
    // A fresh rank check replaced the test-mode state: no bid is a test bid any more.
    void clearTestBids();

    // Writes each bid into the matching loaded keywords as their own bid.
    void applyBids(const std::map<std::int64_t, Money>& bids);
    // The loaded campaigns holding at least one of the keywords (campaigns whose ad groups
    // are not loaded contribute nothing).
    std::set<std::int64_t> campaignIds(const std::vector<std::int64_t>& containingKeywords) const;
    // With a range: the shown result rebuilt from the loaded nodes, by spend.
    void publishResult();

    const NavHistory<DrillRoute>& nav() const { return nav_; }
    // Changes the history in place as one change; observers hear of it when it differs.
    void changeNav(const std::function<void(NavHistory<DrillRoute>&)>& change) {
        const NavHistory<DrillRoute> before = nav_;
        change(nav_);
        if (!(nav_ == before)) emit navChanged();
    }
    // Opens a drill screen below the open ones.
    void open(const DrillRoute& route) {
        changeNav([&route](NavHistory<DrillRoute>& nav) { nav.push(route); });
    }

signals:
    void testBidsChanged();
    void resultChanged();
    void navChanged();

private:
    std::vector<CampaignNode> loaded_;
    std::optional<DayRange> range_;
    std::optional<DrillDownResult> result_;
    std::map<std::int64_t, Money> testBids_;
    NavHistory<DrillRoute> nav_;
};

}  // namespace zentor
