#pragma once

#include <QCoreApplication>

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "app/campaigns/model/FakeDrillLoader.h"
#include "app/helpers/QtWait.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentor::test {

// A campaigns model over a hand-answered loader, a temporary cache folder and a manual clock
// at noon UTC on 10 March 2026 (the default range, last 7 days, is 3 to 9 March).
class CampaignsFixture : public ::testing::Test {
public:
    static constexpr const char* adamId = "900";

    CampaignsFixture() : clock(*Days::parse("2026-03-10") + std::chrono::hours(12)) {}

    // `adjust` changes the dependencies before the model is made.
    std::unique_ptr<CampaignsModel> makeModel(const std::function<void(CampaignsDependencies&)>& adjust = {}) {
        CampaignsDependencies deps;
        deps.defaults = defaults;
        deps.adamId = adamId;
        deps.adAccountId = 77;
        deps.loader = loader;
        deps.cacheDirectory = dir.path();
        deps.clock = clock.clock();
        deps.calendar = ZonedCalendar{"UTC"};
        deps.flushDelay = std::chrono::milliseconds(20);
        deps.noteDelay = std::chrono::hours(1);
        if (adjust) adjust(deps);
        return std::make_unique<CampaignsModel>(std::move(deps));
    }

    CampaignsModel& model() {
        if (!model_) model_ = makeModel();
        return *model_;
    }

    CampaignsTree::Key lastSevenDays() const { return {"2026-03-03", "2026-03-09"}; }
    DayRange range() const { return DayRange(*Days::parse("2026-03-03"), *Days::parse("2026-03-09")); }
    DrillCache cache() const { return DrillCache(dir.path()); }
    DrillCacheKey cacheKey() const { return DrillCacheKey(77, adamId, "2026-03-03", "2026-03-09"); }

    static Campaign apiCampaign(std::int64_t id, std::string name) {
        Campaign campaign;
        campaign.id = id;
        campaign.name = std::move(name);
        campaign.status = "ENABLED";
        return campaign;
    }

    // Campaigns 1..count; all active when `active` is empty and reportOK is false.
    DrillOverview overviewOf(std::vector<Campaign> campaigns, std::set<std::int64_t> active = {},
                             bool reportOK = false) const {
        DrillOverview overview;
        overview.campaigns = std::move(campaigns);
        overview.range = range();
        overview.reportOK = reportOK;
        overview.activeIds = std::move(active);
        return overview;
    }

    // A campaign node with one ad group holding one keyword with a bid of 1.00.
    static CampaignNode loadedNode(const Campaign& campaign, std::int64_t installs = 0) {
        CampaignNode node;
        node.id = campaign.id;
        node.name = campaign.name;
        node.status = "ENABLED";
        node.childrenLoaded = true;
        node.metrics.installs = installs;
        AdGroupNode adGroup;
        adGroup.id = campaign.id * 10;
        adGroup.name = "Group " + std::to_string(campaign.id);
        adGroup.status = "ENABLED";
        KeywordNode keyword;
        keyword.id = campaign.id * 100;
        keyword.text = "keyword " + std::to_string(campaign.id);
        keyword.matchType = "EXACT";
        keyword.status = "ACTIVE";
        keyword.bid = Money("1.00", "USD");
        adGroup.keywords.push_back(keyword);
        node.adGroups.push_back(adGroup);
        return node;
    }

    static DrillLoadEvent loaded(const Campaign& campaign, std::int64_t installs = 0) {
        return LoadedCampaign{campaign, {}, loadedNode(campaign, installs)};
    }

    // A new model over an empty cache folder and a loader that has been asked nothing.
    void startOver() {
        model_.reset();
        loader->overviews.clear();
        loader->childLoads.clear();
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
    }

    // A full load of summer and winter in which only summer is active: winter's children come
    // only when asked for.
    void loadOnlySummerActive();

    // Lets everything posted to the main thread so far happen.
    static void drain() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    // Refreshes and waits until the model asked for the overview (after its cache read).
    void refreshToOverview(bool force = false, bool* done = nullptr) { refreshToOverview(model(), force, done); }
    void refreshToOverview(CampaignsModel& target, bool force = false, bool* done = nullptr) {
        const std::size_t before = loader->overviews.size();
        target.range()->refresh(force, false, [done] {
            if (done) *done = true;
        });
        ASSERT_TRUE(waitFor([&] { return loader->overviews.size() > before; }));
    }

    // A full load of `campaigns`, all active, with every child load answered.
    void fullLoad(const std::vector<Campaign>& campaigns, std::int64_t installs = 0, bool force = false) {
        fullLoad(model(), campaigns, installs, force);
    }
    // The same for a model of the loader other than the fixture's own, such as a session's.
    void fullLoad(CampaignsModel& target, const std::vector<Campaign>& campaigns, std::int64_t installs = 0,
                  bool force = false) {
        refreshToOverview(target, force);
        answerLoad(target, campaigns, installs);
    }

    // Answers the overview the model asked for last with `campaigns`, all active, and every
    // child load, and waits until the load has ended.
    void answerLoad(CampaignsModel& target, const std::vector<Campaign>& campaigns, std::int64_t installs = 0) {
        const std::size_t before = loader->childLoads.size();
        loader->overviews.back().done(overviewOf(campaigns));
        ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() > before; }));
        auto& call = loader->childLoads.back();
        for (const Campaign& campaign : call.campaigns) call.onEvent(loaded(campaign, installs));
        call.finished();
        ASSERT_TRUE(waitFor([&] { return !target.tree()->status()->loading(); }));
        target.tree()->cache().waitForWrites();
    }

    TempDir dir;
    ManualClock clock;
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    std::shared_ptr<FakeDrillLoader> loader = std::make_shared<FakeDrillLoader>();
    std::unique_ptr<CampaignsModel> model_;
};

// The campaigns the tests load.
inline const Campaign summer = CampaignsFixture::apiCampaign(1, "Summer Sale");
inline const Campaign winter = CampaignsFixture::apiCampaign(2, "Winter");
inline const Campaign spring = CampaignsFixture::apiCampaign(3, "Spring");

inline void CampaignsFixture::loadOnlySummerActive() {
    refreshToOverview();
    loader->overviews.back().done(overviewOf({summer, winter}, {1}, true));
    ASSERT_TRUE(waitFor([&] { return !loader->childLoads.empty(); }));
    loader->childLoads.back().onEvent(loaded(summer));
    loader->childLoads.back().finished();
    ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));
}

}  // namespace zentor::test
