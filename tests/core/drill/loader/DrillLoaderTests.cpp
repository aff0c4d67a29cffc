#include "ZentorCore/drill/DrillService.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/NumberText.h"
#include "helpers/FakeAdsAPI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

using namespace zentor;
using test::FakeAdsAPI;

namespace {

Json loaderCampaign(std::int64_t id) {
    return {{"id", id}, {"name", "Campaign " + std::to_string(id)}, {"status", "ENABLED"}, {"promotedObjectId", "123"}};
}

Json loaderCampaignRow(std::int64_t id, const char* spend, std::int64_t impressions) {
    return {{"metadata", {{"campaignId", id}}},
            {"totalMetrics", {{"impressions", impressions}, {"localSpend", {{"amount", spend}, {"currency", "USD"}}}}}};
}

// `active` campaigns with spend (higher ids spend more) and `idle` ones without activity.
void giveCampaigns(FakeAdsAPI& api, int active, int idle) {
    for (int i = 1; i <= active + idle; ++i) {
        api.campaigns.push_back(loaderCampaign(i));
        api.adGroups[i] = {{{"id", i * 10}, {"name", "Group"}, {"campaignId", i}}};
        api.keywords[i] = {{{"id", i * 100}, {"adGroupId", i * 10}, {"text", "kw"}, {"matchType", "EXACT"}}};
        if (i <= active) api.campaignRows.push_back(loaderCampaignRow(i, std::to_string(i).c_str(), 10));
    }
    // Activity of a campaign of another app of the account.
    api.campaignRows.push_back(loaderCampaignRow(999, "5", 100));
}

DayRange loaderRange() { return DayRange(Days::parse("2025-06-01").value(), Days::parse("2025-06-07").value()); }

struct ProgressRecorder {
    std::mutex mutex;
    std::vector<CheckProgress> events;
    CheckProgressHandler handler() {
        return [this](const CheckProgress& p) {
            std::lock_guard lock(mutex);
            events.push_back(p);
        };
    }
};

}  // namespace

TEST(DrillLoaderTest, BoundedWindowActiveBeforeIdle) {
    FakeAdsAPI api;
    giveCampaigns(api, 8, 3);
    api.holdUntilInFlight = 24;
    ProgressRecorder progress;
    auto result = DrillService(api.client()).drillDown("123", loaderRange(), false, progress.handler());

    EXPECT_EQ(api.maxInFlight(), 24);
    EXPECT_EQ(api.maxCampaignsInFlight(), 6);
    auto order = api.campaignOrder();
    ASSERT_EQ(order.size(), 11u);
    // The six biggest spenders start first; idle campaigns only after every active one.
    EXPECT_EQ(std::set<std::int64_t>(order.begin(), order.begin() + 6), (std::set<std::int64_t>{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(std::set<std::int64_t>(order.begin() + 8, order.end()), (std::set<std::int64_t>{9, 10, 11}));
    EXPECT_EQ(api.pathsFor(9).size(), 2u);  // idle: no reports
    EXPECT_EQ(api.pathsFor(1).size(), 4u);

    ASSERT_EQ(result.campaigns.size(), 11u);
    EXPECT_EQ(result.campaigns.front().id, 8);
    for (const auto& node : result.campaigns) EXPECT_TRUE(node.childrenLoaded) << node.id;
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(progress.events.back(), (CheckProgress{11, 11, "Loaded 11 of 11 campaigns"}));
}

TEST(DrillLoaderTest, ProgressCountsActiveThenAll) {
    FakeAdsAPI api;
    giveCampaigns(api, 3, 4);
    ProgressRecorder progress;
    DrillService(api.client()).drillDown("123", loaderRange(), false, progress.handler());
    ASSERT_EQ(progress.events.size(), 9u);
    EXPECT_EQ(progress.events[0], (CheckProgress{0, 1, "Loading campaigns"}));
    EXPECT_EQ(progress.events[1], (CheckProgress{0, 7, "Loaded 0 of 3 active campaigns"}));
    EXPECT_EQ(progress.events[2], (CheckProgress{1, 7, "Loaded 1 of 7 campaigns"}));
}

TEST(DrillLoaderTest, FailedCampaignReportMakesEveryCampaignActive) {
    FakeAdsAPI api;
    giveCampaigns(api, 2, 2);
    api.failCampaignReport = true;
    DrillService service(api.client());
    auto overview = service.drillOverview("123", loaderRange());
    EXPECT_FALSE(overview.reportOK);
    ASSERT_EQ(overview.warnings.size(), 1u);
    EXPECT_TRUE(overview.warnings[0].starts_with("Campaign numbers unavailable: ")) << overview.warnings[0];
    EXPECT_TRUE(overview.idleCampaigns().empty());
    std::vector<std::int64_t> ids;
    for (const auto& c : overview.activeCampaigns()) ids.push_back(c.id);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3, 4}));

    auto result = service.drillDown("123", loaderRange(), false);
    EXPECT_EQ(api.pathsFor(4).size(), 4u);
    EXPECT_EQ(result.warnings.size(), 1u);
}

TEST(DrillLoaderTest, OverviewActivityAndAnotherAppsCampaign) {
    FakeAdsAPI api;
    giveCampaigns(api, 1, 1);
    api.campaignRows.push_back(loaderCampaignRow(2, "0.00", 0));
    auto overview = DrillService(api.client()).drillOverview("123", loaderRange());
    // The report is asked only for this app's campaigns, so another app's campaign 999, though
    // active in the account, is not among them.
    EXPECT_EQ(overview.activeIds, (std::set<std::int64_t>{1}));
    EXPECT_EQ(overview.activeCampaigns().size(), 1u);
    EXPECT_EQ(overview.idleCampaigns().size(), 1u);
    auto skeleton = overview.skeleton();
    ASSERT_EQ(skeleton.size(), 2u);
    EXPECT_FALSE(skeleton[0].childrenLoaded);
}

TEST(DrillLoaderTest, AFailedListReportOrCancelledRequestFailsTheCampaignAndKeepsItsSkeleton) {
    // A report that cannot be read would leave the campaign's rows empty, and the tree would
    // show its ad groups and keywords with zeros; a request cancelled below the loader (not by
    // the caller) would otherwise end the campaign silently.
    struct Case {
        const char* name;
        std::function<void(FakeAdsAPI&)> fail;
        const char* because;
    };
    const std::vector<Case> cases{
        {"keyword list", [](FakeAdsAPI& api) { api.failingKeywordLists = {1}; }, "keywords down"},
        {"ad-group report", [](FakeAdsAPI& api) { api.failingAdGroupReports = {1}; }, "ad group report unavailable"},
        {"keyword report", [](FakeAdsAPI& api) { api.failingKeywordReports = {1}; }, "keyword report unavailable"},
        {"cancelled request",
         [](FakeAdsAPI& api) {
             api.onRequest = [](const std::string& path, std::int64_t campaignId) {
                 if (path == "/keywords/query" && campaignId == 1) throw CancelledError();
             };
         },
         "cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAdsAPI api;
        giveCampaigns(api, 2, 0);
        c.fail(api);
        DrillService service(api.client());

        const DrillOverview overview = service.drillOverview("123", loaderRange());
        std::vector<DrillLoadEvent> events;
        service.loadDrillChildren(overview.activeCampaigns(), overview, 2,
                                  [&](const DrillLoadEvent& event) { events.push_back(event); });
        ASSERT_EQ(events.size(), 2u);
        for (const DrillLoadEvent& event : events) {
            if (const auto* failure = std::get_if<DrillLoadFailure>(&event)) {
                EXPECT_EQ(failure->campaign.id, 1);
                EXPECT_NE(failure->description.find(c.because), std::string::npos) << failure->description;
            } else {
                EXPECT_EQ(std::get<LoadedCampaign>(event).campaign.id, 2) << "only campaign 1 fails";
            }
        }

        auto result = service.drillDown("123", loaderRange(), false);
        ASSERT_EQ(result.warnings.size(), 1u);
        EXPECT_TRUE(result.warnings[0].starts_with("Could not load the ad groups and keywords of Campaign 1: "))
            << result.warnings[0];
        ASSERT_EQ(result.campaigns.size(), 2u);
        for (const CampaignNode& node : result.campaigns) {
            SCOPED_TRACE(node.id);
            // The failed campaign keeps its own numbers from the campaign report, and no
            // ad groups or keywords stand in it with numbers nobody read.
            EXPECT_EQ(node.childrenLoaded, node.id == 2);
            EXPECT_EQ(node.adGroups.empty(), node.id == 1);
            EXPECT_EQ(node.metrics.spend, Decimal(node.id));
        }
    }
}

TEST(DrillLoaderTest, ConcurrencyBelowTwoLoadsOneAtATime) {
    for (int concurrency : {0, -1, 1}) {
        FakeAdsAPI api;
        giveCampaigns(api, 4, 0);
        DrillService service(api.client());
        auto overview = service.drillOverview("123", loaderRange());
        std::atomic<int> events{0};
        service.loadDrillChildren(overview.activeCampaigns(), overview, concurrency,
                                  [&](const DrillLoadEvent&) { ++events; });
        EXPECT_EQ(events.load(), 4) << concurrency;
        EXPECT_EQ(api.maxCampaignsInFlight(), 1) << concurrency;
    }
}

TEST(DrillLoaderTest, StopMidLoadEndsWithCancelledAndNoLaterEvent) {
    FakeAdsAPI api;
    giveCampaigns(api, 10, 0);
    std::stop_source stop;
    std::atomic<bool> stopped{false};
    // Campaign 5 is in the first window; every other campaign's requests wait for the stop,
    // so no campaign can finish before it.
    std::mutex gateMutex;
    std::condition_variable_any gate;
    api.onRequest = [&](const std::string&, std::int64_t campaignId) {
        if (campaignId == 5 && !stopped.exchange(true)) stop.request_stop();
        if (campaignId == 0) return;
        std::unique_lock lock(gateMutex);
        gate.wait(lock, stop.get_token(), [] { return false; });
    };
    std::mutex mutex;
    bool eventAfterStop = false;
    std::string lateMessage;
    CheckProgressHandler progress = [&](const CheckProgress& p) {
        std::lock_guard lock(mutex);
        if (stop.stop_requested()) {
            eventAfterStop = true;
            lateMessage = p.message;
        }
    };
    EXPECT_THROW(DrillService(api.client()).drillDown("123", loaderRange(), false, progress, stop.get_token()),
                 CancelledError);
    EXPECT_TRUE(stopped.load());
    EXPECT_FALSE(eventAfterStop) << lateMessage;
}
