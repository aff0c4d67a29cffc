#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/rank/ZentorService.h"
#include "support/FakeTokenProvider.h"
#include "support/ScriptedTransport.h"

using namespace zentor;
using test::ScriptedTransport;
using test::FakeTokenProvider;

namespace {

// An Apple Ads API in memory for the drill-down: lists and reports per campaign, optional
// failures, and a gate that holds every request until `holdUntilInFlight` are in flight.
class DrillFakeAPI {
public:
    static constexpr const char* baseURL = "https://api.test/v1";

    std::vector<Json> campaigns;
    std::vector<Json> campaignRows;
    std::map<std::int64_t, std::vector<Json>> adGroups;
    std::map<std::int64_t, std::vector<Json>> keywords;
    std::map<std::int64_t, std::vector<Json>> adGroupRows;
    bool failCampaignReport = false;
    std::set<std::int64_t> failingKeywordLists;
    int holdUntilInFlight = 0;
    std::function<void(const std::string&, std::int64_t)> onRequest;

    DrillFakeAPI() {
        transport_->setFallback([this](const HTTPRequest& request) { return route(request); });
    }

    AdsAPIClient client() const {
        return AdsAPIClient(transport_, std::make_shared<FakeTokenProvider>(), 7, baseURL,
                            [](double, std::stop_token) {});
    }

    int maxInFlight() const { return maxInFlight_.load(); }
    int maxCampaignsInFlight() const { return maxCampaigns_.load(); }
    // Campaign ids in the order their first request arrived.
    std::vector<std::int64_t> campaignOrder() const {
        std::lock_guard lock(mutex_);
        return order_;
    }
    std::vector<std::string> pathsFor(std::int64_t campaignId) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> paths;
        for (const auto& [path, id] : calls_) {
            if (id == campaignId) paths.push_back(path);
        }
        return paths;
    }

private:
    static HTTPResponse ok(const Json& json) { return ScriptedTransport::jsonResponse(200, json.dump()); }
    static Json page(const std::vector<Json>& items) {
        return {{"result", items}, {"pagination", {{"offset", 0}, {"pageSize", 1000}, {"totalCount", items.size()}}}};
    }
    static Json rowsPage(const std::vector<Json>& rows) {
        return {{"result", {{"rows", rows}}}, {"pagination", {{"offset", 0}, {"totalCount", rows.size()}}}};
    }
    static HTTPResponse refused(const std::string& message) {
        Json body = {{"error", {{"code", "FAILED"}, {"message", message}}}};
        return ScriptedTransport::jsonResponse(500, body.dump());
    }
    template <typename Table>
    static std::vector<Json> rowsOf(const Table& table, std::int64_t id) {
        auto found = table.find(id);
        return found == table.end() ? std::vector<Json>{} : found->second;
    }

    HTTPResponse route(const HTTPRequest& request) {
        std::string path = request.url.substr(std::string(baseURL).size());
        Json body = ScriptedTransport::bodyJSON(request);
        std::int64_t campaignId = 0;
        if (body.is_object() && body.contains("filters") && !body["filters"].empty()) {
            const Json& value = body["filters"][0]["value"];
            if (value.is_number_integer()) campaignId = value.get<std::int64_t>();
            if (value.is_string()) campaignId = parseInt(value.get<std::string>()).value_or(0);
            if (value.is_array() && !value.empty() && value[0].is_number_integer()) campaignId = value[0].get<std::int64_t>();
        }
        if (path == "/campaigns/query") campaignId = 0;
        {
            std::lock_guard lock(mutex_);
            calls_.emplace_back(path, campaignId);
            if (campaignId != 0 && std::find(order_.begin(), order_.end(), campaignId) == order_.end()) {
                order_.push_back(campaignId);
            }
            int now = ++inFlight_;
            maxInFlight_ = std::max(maxInFlight_.load(), now);
            if (campaignId != 0 && ++perCampaign_[campaignId] == 1) {
                maxCampaigns_ = std::max(maxCampaigns_.load(), static_cast<int>(++campaignsInFlight_));
            }
        }
        gate_.notify_all();
        if (onRequest) onRequest(path, campaignId);
        if (holdUntilInFlight > 0 && campaignId != 0) {
            std::unique_lock lock(mutex_);
            gate_.wait_for(lock, std::chrono::seconds(10), [&] {
                if (inFlight_.load() >= holdUntilInFlight) gateOpened_ = true;
                return gateOpened_;
            });
            gateOpened_ = true;
        }
        HTTPResponse response = answer(path, campaignId);
        {
            std::lock_guard lock(mutex_);
            --inFlight_;
            if (campaignId != 0 && --perCampaign_[campaignId] == 0) --campaignsInFlight_;
        }
        return response;
    }

    HTTPResponse answer(const std::string& path, std::int64_t campaignId) {
        if (path == "/campaigns/query") return ok(page(campaigns));
        if (path == "/reports/apps/campaigns/query") {
            return failCampaignReport ? refused("campaign report down") : ok(rowsPage(campaignRows));
        }
        if (path == "/adgroups/query") return ok(page(rowsOf(adGroups, campaignId)));
        if (path == "/keywords/query") {
            if (failingKeywordLists.contains(campaignId)) return refused("keywords down");
            return ok(page(rowsOf(keywords, campaignId)));
        }
        if (path == "/reports/apps/adgroups/query") return ok(rowsPage(rowsOf(adGroupRows, campaignId)));
        if (path == "/reports/apps/keywords/query") return ok(rowsPage({}));
        return refused("no route for " + path);
    }

    std::shared_ptr<ScriptedTransport> transport_ = std::make_shared<ScriptedTransport>();
    mutable std::mutex mutex_;
    std::condition_variable gate_;
    bool gateOpened_ = false;
    std::vector<std::pair<std::string, std::int64_t>> calls_;
    std::vector<std::int64_t> order_;
    std::map<std::int64_t, int> perCampaign_;
    std::atomic<int> campaignsInFlight_{0};
    std::atomic<int> inFlight_{0};
    std::atomic<int> maxInFlight_{0};
    std::atomic<int> maxCampaigns_{0};
};

Json loaderCampaign(std::int64_t id) {
    return {{"id", id}, {"name", "Campaign " + std::to_string(id)}, {"status", "ENABLED"},
            {"promotedObjectId", "123"}};
}

Json loaderCampaignRow(std::int64_t id, const char* spend, std::int64_t impressions) {
    return {{"metadata", {{"campaignId", id}}},
            {"totalMetrics", {{"impressions", impressions}, {"localSpend", {{"amount", spend}, {"currency", "USD"}}}}}};
}

// `active` campaigns with spend (higher ids spend more) and `idle` ones without activity.
void giveCampaigns(DrillFakeAPI& api, int active, int idle) {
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
    DrillFakeAPI api;
    giveCampaigns(api, 8, 3);
    api.holdUntilInFlight = 24;
    ProgressRecorder progress;
    auto result = ZentorService(api.client()).drillDown("123", loaderRange(), false, progress.handler());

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
    DrillFakeAPI api;
    giveCampaigns(api, 3, 4);
    ProgressRecorder progress;
    ZentorService(api.client()).drillDown("123", loaderRange(), false, progress.handler());
    ASSERT_EQ(progress.events.size(), 9u);
    EXPECT_EQ(progress.events[0], (CheckProgress{0, 1, "Loading campaigns"}));
    EXPECT_EQ(progress.events[1], (CheckProgress{0, 7, "Loaded 0 of 3 active campaigns"}));
    EXPECT_EQ(progress.events[2], (CheckProgress{1, 7, "Loaded 1 of 7 campaigns"}));
}

TEST(DrillLoaderTest, FailedCampaignReportMakesEveryCampaignActive) {
    DrillFakeAPI api;
    giveCampaigns(api, 2, 2);
    api.failCampaignReport = true;
    ZentorService service(api.client());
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
    DrillFakeAPI api;
    giveCampaigns(api, 1, 1);
    api.campaignRows.push_back(loaderCampaignRow(2, "0.00", 0));
    auto overview = ZentorService(api.client()).drillOverview("123", loaderRange());
    EXPECT_EQ(overview.activeIds, (std::set<std::int64_t>{1, 999}));
    EXPECT_EQ(overview.activeCampaigns().size(), 1u);
    EXPECT_EQ(overview.idleCampaigns().size(), 1u);
    auto skeleton = overview.skeleton();
    ASSERT_EQ(skeleton.size(), 2u);
    EXPECT_FALSE(skeleton[0].childrenLoaded);
}

TEST(DrillLoaderTest, FailedListBecomesAWarningAndKeepsTheSkeleton) {
    DrillFakeAPI api;
    giveCampaigns(api, 2, 0);
    api.failingKeywordLists = {1};
    auto result = ZentorService(api.client()).drillDown("123", loaderRange(), false);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_TRUE(result.warnings[0].starts_with("Could not load the ad groups and keywords of Campaign 1: "))
        << result.warnings[0];
    ASSERT_EQ(result.campaigns.size(), 2u);
    auto failed = std::find_if(result.campaigns.begin(), result.campaigns.end(), [](auto& c) { return c.id == 1; });
    EXPECT_FALSE(failed->childrenLoaded);
}

TEST(DrillLoaderTest, ConcurrencyBelowTwoLoadsOneAtATime) {
    for (int concurrency : {0, -1, 1}) {
        DrillFakeAPI api;
        giveCampaigns(api, 4, 0);
        ZentorService service(api.client());
        auto overview = service.drillOverview("123", loaderRange());
        std::atomic<int> events{0};
        service.loadDrillChildren(overview.activeCampaigns(), overview, concurrency,
                                  [&](const DrillLoadEvent&) { ++events; });
        EXPECT_EQ(events.load(), 4) << concurrency;
        EXPECT_EQ(api.maxCampaignsInFlight(), 1) << concurrency;
    }
}

TEST(DrillLoaderTest, StopMidLoadEndsWithCancelledAndNoLaterEvent) {
    DrillFakeAPI api;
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
    EXPECT_THROW(ZentorService(api.client()).drillDown("123", loaderRange(), false, progress, stop.get_token()),
                 CancelledError);
    EXPECT_TRUE(stopped.load());
    EXPECT_FALSE(eventAfterStop) << lateMessage;
}
