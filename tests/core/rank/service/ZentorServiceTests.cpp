/*
 * Runs whole checks of ZentorService against the in-memory API and looks at the result, the
 * progress and the requests sent. A check first asks for the campaign list, then loads the chosen
 * campaigns side by side, each with its keywords, ad groups, search terms and suggested bids, and
 * last asks for the impression shares and analyses everything. The helpers build the JSON rows and
 * a request with a fixed day, so the date range never depends on the clock. Where order matters,
 * tests hold single requests through the fake's onRequest hook.
 */
#include "ZentorCore/api/FastJSONMemory.h"
#include "ZentorCore/rank/ZentorService.h"
#include "helpers/FakeAdsAPI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace zentor {
namespace {

using test::FakeAdsAPI;

// An empty optional leaves its key out altogether instead of writing null, so the cases can tell a
// missing status from a given one.
Json campaignJson(std::int64_t id, const std::string& name, std::optional<std::string> status,
                  std::optional<std::string> displayStatus = std::nullopt, std::optional<bool> deleted = std::nullopt,
                  std::optional<std::string> app = "123") {
    Json c = {{"id", id}, {"name", name}};
    if (status) c["status"] = *status;
    if (displayStatus) c["displayStatus"] = *displayStatus;
    if (deleted) c["deleted"] = *deleted;
    if (app) c["promotedObjectId"] = *app;
    return c;
}

// Sets both status fields to agree, so these campaigns count as running under either of them.
Json running(std::int64_t id) { return campaignJson(id, "Running " + std::to_string(id), "ENABLED", "RUNNING"); }
Json paused(std::int64_t id) { return campaignJson(id, "Paused " + std::to_string(id), "PAUSED", "PAUSED"); }

// The ad group id is ten times the campaign id, which has to fit the ad groups a test sets up:
// campaign 1 uses group 10. A missing status and a missing deleted flag are left out of the JSON.
Json keywordJson(std::int64_t id, std::int64_t campaignId, const std::string& text,
                 std::optional<std::string> status = "ENABLED", std::optional<bool> deleted = std::nullopt) {
    Json k = {
        {"id", id}, {"campaignId", campaignId}, {"adGroupId", campaignId * 10}, {"text", text}, {"matchType", "EXACT"}};
    if (status) k["status"] = *status;
    if (deleted) k["deleted"] = *deleted;
    return k;
}

// The keyword id inside the metadata ties the term to its keyword; the spend is the same in all
// rows and only the impressions vary.
Json termJson(std::int64_t keywordId, const std::string& term, const std::string& country, std::int64_t impressions) {
    return {
        {"metadata", {{"searchTermText", term}, {"countryOrRegion", country}, {"keyword", {{"id", keywordId}}}}},
        {"totalMetrics", {{"impressions", impressions}, {"localSpend", {{"amount", "1.25"}, {"currency", "USD"}}}}}};
}

// The amount is written as a JSON number, not as text, so tests can see whether it survives as an
// exact decimal.
Json suggestionJson(std::int64_t keywordId, double amount) {
    return {{"metadata", {{"id", keywordId}}}, {"insights", {{"bidRecommendation", {{"suggestedBidAmount", amount}}}}}};
}

// An empty name leaves the key out; a test that needs an empty name in the row has to set it
// afterwards. The day lies inside the week that the request below leads to.
Json shareJson(const std::string& term, const std::string& country, std::int64_t rank,
               const std::string& appName = "") {
    Json row = {{"searchTerm", term},
                {"countryOrRegion", country},
                {"rank", rank},
                {"highImpressionShare", 0.8},
                {"day", "2025-06-06"}};
    if (!appName.empty()) row["appName"] = appName;
    return row;
}

// Wednesday 2025-06-11, 15:00 UTC.
TimePoint wednesday() { return Days::parse("2025-06-11").value() + std::chrono::hours(15); }

// Starts from one fixed request, which tests then adjust. The day is always the same Wednesday, so
// the look-back gives the same week on every run.
CheckRequest request(bool includePaused = false) {
    CheckRequest r;
    r.adamId = "123";
    r.countries = {};
    r.granularity = ImpressionShareGranularity::weekly;
    r.days = 7;
    r.slot = ImpressionShareReportType::firstSlot;
    r.rules = RankRules(1, 1, 0.5, 0);
    r.today = wednesday();
    r.includePaused = includePaused;
    return r;
}

// Gives every campaign one enabled keyword "kw<id>" with a search term ranked 2 in the US.
void giveKeywords(FakeAdsAPI& api, const std::vector<std::int64_t>& campaignIds) {
    // Campaign 3, for example, gets keyword 300 with the text kw3 in ad group 30. The ids need not
    // be in the campaign list, so a test can also prepare data for campaigns that should not be
    // loaded.
    for (auto id : campaignIds) {
        api.keywords[id] = {keywordJson(id * 100, id, "kw" + std::to_string(id))};
        api.adGroups[id] = {{{"id", id * 10}, {"name", "Group " + std::to_string(id)}}};
        api.searchTerms[id] = {termJson(id * 100, "kw" + std::to_string(id), "US", 40)};
        // Appends, while the lines above replace, so a second call for the same id would leave two
        // share rows.
        api.impressionShare.push_back(shareJson("kw" + std::to_string(id), "US", 2));
    }
}

// Keeps the events together with the thread each one arrived on. The handler points back to this
// log, so the log must live until the check has ended.
struct ProgressLog {
    std::mutex mutex;
    std::vector<CheckProgress> events;
    std::vector<std::thread::id> threads;
    CheckProgressHandler handler() {
        return [this](const CheckProgress& p) {
            // The lock keeps both lists in step even if reports should come from several threads.
            std::lock_guard lock(mutex);
            events.push_back(p);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

// A load asks for its campaign's keywords, so these queries show which campaigns were loaded. Ids
// are sorted because loads run side by side, and repeats are kept so that a campaign loaded twice
// would show.
std::vector<std::int64_t> loadedCampaigns(const FakeAdsAPI& api) {
    std::vector<std::int64_t> ids;
    for (const auto& call : api.callsTo("/keywords/query")) ids.push_back(call.campaignId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(ZentorService, AtMostFourLoadsAndProgressInSteps) {
    FakeAdsAPI api;
    std::vector<std::int64_t> ids = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (auto id : ids) api.campaigns.push_back(running(id));
    giveKeywords(api, ids);
    api.holdUntilInFlight = 4;

    ProgressLog progress;
    CheckResult result = ZentorService(api.client()).check(request(), progress.handler());

    EXPECT_EQ(api.maxInFlight(), 4);
    EXPECT_EQ(loadedCampaigns(api), ids);
    EXPECT_EQ(result.statuses.size(), 10u);
    // Every keyword was given rank 2 in the US, so each one has to come out as behind at 2.
    for (const auto& status : result.statuses) EXPECT_EQ(status.verdict, RankVerdict::behind(2));

    // Eleven steps are ten loads and the analysis. The messages count finished loads and name no
    // campaign, so the expected list holds whichever load ends first.
    std::vector<CheckProgress> expected = {{0, 11, "Loading campaigns"}};
    for (int k = 1; k <= 10; ++k) expected.push_back({k, 11, "Loaded " + std::to_string(k) + " of 10 campaigns"});
    expected.push_back({11, 11, "Analysing"});
    EXPECT_EQ(progress.events, expected);
    for (auto id : progress.threads) EXPECT_EQ(id, std::this_thread::get_id());  // the check's own thread

    // The impression-share report comes last, once every load is in.
    auto calls = api.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().path, "/insights/apps/impression-share/query");
    // One report covers all campaigns; it is not asked once per load.
    EXPECT_EQ(api.callsTo("/insights/apps/impression-share/query").size(), 1u);
}

TEST(ZentorService, RunningAndPausedCampaigns) {
    struct Case {
        const char* name;
        bool includePaused;
        std::vector<std::int64_t> loaded;
        // Expected to stay empty when paused campaigns are left out, even though the list holds
        // three of them.
        std::vector<std::int64_t> pausedIds;
        std::vector<CheckProgress> progress;
    };
    const std::vector<Case> cases = {
        {"running only",
         false,
         {2, 4},
         {},
         {{0, 3, "Loading campaigns"},
          {1, 3, "Loaded 1 of 2 campaigns"},
          {2, 3, "Loaded 2 of 2 campaigns"},
          {3, 3, "Analysing"}}},
        {"paused too",
         true,
         {1, 2, 3, 4, 5},
         {1, 3, 5},
         {{0, 6, "Loading campaigns"},
          {1, 6, "Loaded 1 of 5 campaigns"},
          {2, 6, "Loaded 2 of 5 campaigns"},
          {3, 6, "Loaded 3 of 5 campaigns"},
          {4, 6, "Loaded 4 of 5 campaigns"},
          {5, 6, "Loaded 5 of 5 campaigns"},
          {6, 6, "Analysing"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAdsAPI api;
        // Campaign 6 is enabled and displayed as running but deleted, so it must be missing from
        // both cases.
        api.campaigns = {paused(1),  running(2), paused(3),
                         running(4), paused(5),  campaignJson(6, "Gone", "ENABLED", "RUNNING", true)};
        // All six get data, so a campaign loaded by mistake would show up as an extra status.
        giveKeywords(api, {1, 2, 3, 4, 5, 6});
        ProgressLog progress;
        CheckResult result = ZentorService(api.client()).check(request(c.includePaused), progress.handler());
        EXPECT_EQ(loadedCampaigns(api), c.loaded);
        EXPECT_EQ(result.pausedCampaignIds, c.pausedIds);
        EXPECT_EQ(progress.events, c.progress);
        EXPECT_TRUE(result.warnings.empty());
        // Each campaign has one keyword, so the number of statuses equals the number of loaded
        // campaigns.
        EXPECT_EQ(result.statuses.size(), c.loaded.size());
    }
}

TEST(ZentorService, NoCandidatesStillAsksForImpressionShare) {
    struct Case {
        const char* name;
        std::vector<Json> campaigns;
        bool includePaused;
        std::string warning;
    };
    // The total in the warning leaves out deleted campaigns but counts paused ones: two paused
    // campaigns give 2, one deleted campaign gives 0. With paused campaigns included, the word
    // running drops out of the message.
    const std::vector<Case> cases = {
        {"no campaigns", {}, false, "No running campaigns found for app 123 (0 in total)."},
        {"all deleted",
         {campaignJson(1, "A", "ENABLED", "RUNNING", true)},
         false,
         "No running campaigns found for app 123 (0 in total)."},
        {"all deleted, paused included",
         {campaignJson(1, "A", "ENABLED", "RUNNING", true)},
         true,
         "No campaigns found for app 123 (0 in total)."},
        {"only paused", {paused(1), paused(2)}, false, "No running campaigns found for app 123 (2 in total)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAdsAPI api;
        api.campaigns = c.campaigns;
        // With no campaign loaded, this row is the only place the app name can come from.
        api.impressionShare = {shareJson("photo", "US", 1, "My App")};
        ProgressLog progress;
        CheckResult result = ZentorService(api.client()).check(request(c.includePaused), progress.handler());
        EXPECT_EQ(result.warnings, std::vector<std::string>{c.warning});
        EXPECT_EQ(api.callsTo("/insights/apps/impression-share/query").size(), 1u);
        EXPECT_TRUE(api.callsTo("/keywords/query").empty());
        // Without loads the analysis is the only step, so the total is 1.
        EXPECT_EQ(progress.events, (std::vector<CheckProgress>{{0, 1, "Loading campaigns"}, {1, 1, "Analysing"}}));
        EXPECT_TRUE(result.statuses.empty());
        EXPECT_EQ(result.appName, "My App");
        // The list is present even when it has nothing in it; an absent value would be a different
        // answer.
        ASSERT_TRUE(result.pausedCampaignIds.has_value());
    }
}

TEST(ZentorService, RequestsCarryTheRangeAndOptions) {
    FakeAdsAPI api;
    api.campaigns = {running(1)};
    giveKeywords(api, {1});
    CheckRequest r = request();
    r.countries = {"US", "DE"};
    r.slot = ImpressionShareReportType::allSlots;
    // No progress handler is passed here; a check has to run without one.
    CheckResult result = ZentorService(api.client()).check(r);

    // Weekly look-back of 7 days on a Wednesday: the last whole Sunday-to-Saturday week.
    EXPECT_EQ(result.range.startString(), "2025-06-01");
    EXPECT_EQ(result.range.endString(), "2025-06-07");
    auto terms = api.callsTo("/reports/apps/searchterms/query");
    // Stops the test here if the count is wrong, since the next lines index the first call.
    ASSERT_EQ(terms.size(), 1u);
    EXPECT_EQ(terms[0].body["timeRange"]["start"], "2025-06-01");
    EXPECT_EQ(terms[0].body["timeRange"]["end"], "2025-06-07");
    // The granularity goes into the impression-share request only, as checked further down.
    EXPECT_FALSE(terms[0].body["timeRange"].contains("granularity"));
    auto shares = api.callsTo("/insights/apps/impression-share/query");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].body["options"]["impressionShareReportType"], "ALL_SLOTS");
    EXPECT_EQ(shares[0].body["timeRange"]["granularity"], "WEEKLY_SUN_SAT");
    // The countries are the second filter of this request.
    EXPECT_EQ(shares[0].body["filters"][1]["value"], Json::array({"US", "DE"}));
}

TEST(ZentorService, KeywordSelectionAndSuggestedBids) {
    FakeAdsAPI api;
    api.campaigns = {running(1), running(2), running(3)};
    // A keyword without a status takes part like an enabled one. A deleted one does not, even when
    // enabled, and neither does a paused one, so 11 and 14 remain.
    api.keywords[1] = {keywordJson(11, 1, "plain", std::nullopt), keywordJson(12, 1, "gone", "ENABLED", true),
                       keywordJson(13, 1, "paused", "PAUSED"), keywordJson(14, 1, "enabled")};
    api.adGroups[1] = {{{"id", 10}, {"name", "Group"}}};
    // Keyword 11 has two amounts and the larger, 1.2, stands. The last row names keyword 14
    // without any amount and must not wipe out its 0.1. The bid for 13 has no status to go to, as
    // that keyword is paused.
    api.keywordRows[1] = {suggestionJson(11, 0.75),
                          suggestionJson(11, 1.2),
                          suggestionJson(14, 0.1),
                          suggestionJson(13, 2.5),
                          {{"metadata", {{"id", 14}}}}};
    // Campaign 2 has only keywords that do not take part: nothing else is asked for it.
    api.keywords[2] = {keywordJson(21, 2, "off", "PAUSED")};
    api.keywords[3] = {keywordJson(31, 3, "third")};
    // A failed keyword report costs only the suggested bids: keyword 31 still gets its status,
    // without a bid, and the check adds a warning.
    api.failingKeywordReports = {3};

    CheckResult result = ZentorService(api.client()).check(request());

    std::vector<std::int64_t> ids;
    for (const auto& s : result.statuses) ids.push_back(s.keywordId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{11, 14, 31}));
    for (const auto& s : result.statuses) {
        SCOPED_TRACE(s.keywordId);
        if (s.keywordId == 11) {
            EXPECT_EQ(s.suggestedBid, Decimal::parse("1.2"));
        } else if (s.keywordId == 14) {
            ASSERT_TRUE(s.suggestedBid.has_value());
            // Compares the text, so a value that had picked up binary rounding on the way would
            // fail here.
            EXPECT_EQ(s.suggestedBid->toString(), "0.1");
        } else {
            EXPECT_FALSE(s.suggestedBid.has_value());
        }
    }
    ASSERT_EQ(result.warnings.size(), 1u);
    // Finding the text at position 0 means the warning starts with it; what follows is the error's
    // own wording.
    EXPECT_EQ(result.warnings[0].rfind("Suggested bids unavailable for campaign 3: ", 0), 0u) << result.warnings[0];
    EXPECT_NE(result.warnings[0].find("keyword report unavailable"), std::string::npos) << result.warnings[0];

    for (const char* path : {"/adgroups/query", "/reports/apps/searchterms/query", "/reports/apps/keywords/query"}) {
        for (const auto& call : api.callsTo(path)) EXPECT_NE(call.campaignId, 2) << path;
    }
}

TEST(ZentorService, CampaignsJoinInListOrderWhateverOrderTheirLoadsFinish) {
    FakeAdsAPI api;
    api.campaigns = {running(1), running(2)};
    for (std::int64_t id : {1, 2}) {
        // The same keyword in both: the two statuses tie in every key of the final sort.
        api.keywords[id] = {keywordJson(id * 100, id, "same")};
        api.adGroups[id] = {{{"id", id * 10}, {"name", "Group"}}};
        api.searchTerms[id] = {termJson(id * 100, "same", "US", 40)};
    }
    api.impressionShare = {shareJson("same", "US", 2)};
    // With both reports failing, each campaign leaves a warning, which shows the joining order a
    // second time beside the statuses.
    api.failingKeywordReports = {1, 2};
    // Campaign 1's load starts only once campaign 2's last request is out, so it ends last.
    std::mutex mutex;
    std::condition_variable changed;
    bool secondAtLastRequest = false;
    // The hook is called from the threads that load, so the flag and the wait share one mutex.
    api.onRequest = [&](const std::string& path, std::int64_t campaignId) {
        std::unique_lock lock(mutex);
        if (campaignId == 2 && path == "/reports/apps/keywords/query") {
            secondAtLastRequest = true;
            changed.notify_all();
        }
        // Waiting releases the lock, so campaign 2 can get through to set the flag. The time limit
        // lets the test go on instead of hanging if the two loads do not overlap.
        if (campaignId == 1 && path == "/keywords/query")
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return secondAtLastRequest; });
    };

    CheckResult result = ZentorService(api.client()).check(request());

    std::vector<std::int64_t> ids;
    for (const auto& status : result.statuses) ids.push_back(status.keywordId);
    // Keyword 100 belongs to campaign 1, so it comes first although campaign 2 had sent all its
    // requests earlier.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{100, 200}));
    ASSERT_EQ(result.warnings.size(), 2u);
    EXPECT_EQ(result.warnings[0].rfind("Suggested bids unavailable for campaign 1: ", 0), 0u) << result.warnings[0];
    EXPECT_EQ(result.warnings[1].rfind("Suggested bids unavailable for campaign 2: ", 0), 0u) << result.warnings[1];
}

TEST(ZentorService, SuggestedBidsMergeAcrossCampaignsKeepingTheLarger) {
    FakeAdsAPI api;
    api.campaigns = {running(1), running(2)};
    api.keywords[1] = {keywordJson(11, 1, "shared")};
    api.keywords[2] = {keywordJson(21, 2, "own")};
    // Campaign 1 reports 0.5 for its own keyword 11 while campaign 2 reports 0.9 for the same one.
    // The merged value is 0.9, and keyword 21 keeps its 0.3.
    api.keywordRows[1] = {suggestionJson(11, 0.5)};
    api.keywordRows[2] = {suggestionJson(11, 0.9), suggestionJson(21, 0.3)};  // Apple may report it here too
    CheckResult result = ZentorService(api.client()).check(request());
    ASSERT_EQ(result.statuses.size(), 2u);
    for (const auto& s : result.statuses) {
        EXPECT_EQ(s.suggestedBid, Decimal::parse(s.keywordId == 11 ? "0.9" : "0.3")) << s.keywordId;
    }
}

TEST(ZentorService, FailedLoadFailsTheCheck) {
    FakeAdsAPI api;
    std::vector<std::int64_t> ids = {1, 2, 3, 4, 5, 6};
    for (auto id : ids) api.campaigns.push_back(running(id));
    giveKeywords(api, ids);
    // Search terms are needed for the verdicts, so unlike a failed bid report this one ends the
    // check with the API's error.
    api.failingSearchTermReports = {2};
    ProgressLog progress;
    try {
        ZentorService(api.client()).check(request(), progress.handler());
        // Reached only when no error came; without this line a check that passed by mistake would
        // go unnoticed.
        ADD_FAILURE() << "the check did not fail";
    } catch (const AdsAPIError& error) {
        EXPECT_EQ(error.statusCode(), 500);
        // The message from the response body has to reach the caller, not just the status code.
        EXPECT_NE(error.description().find("search terms unavailable"), std::string::npos) << error.description();
    }
    EXPECT_TRUE(api.callsTo("/insights/apps/impression-share/query").empty());
    // How many loads finish before the failure depends on timing, so only the missing last step is
    // checked.
    for (const auto& p : progress.events) EXPECT_NE(p.message, "Analysing");
}

// The fast reader's parsers keep buffers of several times the largest page they read; once a
// check has ended, finished or failed, no idle parser may still hold them.
TEST(ZentorService, ACheckLeavesNoParserHoldingItsBuffers) {
    // Both ways out are tried, since a check that throws leaves by another path than one that
    // returns.
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failed check" : "finished check");
        FakeAdsAPI api;
        std::vector<std::int64_t> ids = {1, 2, 3, 4, 5, 6};
        for (auto id : ids) api.campaigns.push_back(running(id));
        giveKeywords(api, ids);
        if (failing) api.failingSearchTermReports = {6};
        try {
            ZentorService(api.client()).check(request());
            // Reached only if the check returned, so a failure that was swallowed shows up here;
            // the handler below covers the opposite case.
            EXPECT_FALSE(failing);
        } catch (const AdsAPIError&) {
            EXPECT_TRUE(failing);
        }
        // Read after the try block, when the service and its client are already gone.
        EXPECT_EQ(idleFastParserCapacity(), 0u);
    }
}

TEST(ZentorService, CampaignListFailureIsPassedOn) {
    FakeAdsAPI api;
    // Throwing from the hook stands for a lost connection: the error leaves the transport before
    // any answer is built.
    api.onRequest = [](const std::string& path, std::int64_t) {
        if (path == "/campaigns/query") throw TransportError(TransportError::Kind::other, "offline");
    };
    ProgressLog progress;
    EXPECT_THROW(ZentorService(api.client()).check(request(), progress.handler()), TransportError);
    // Even the first event carries the number of steps, which depends on the campaign list, so
    // nothing is reported when that list fails.
    EXPECT_TRUE(progress.events.empty());
}

TEST(ZentorService, AppNameIsTheFirstNonEmptyOne) {
    FakeAdsAPI api;
    api.impressionShare = {shareJson("a", "US", 1), shareJson("b", "US", 1, "Second"),
                           shareJson("c", "US", 1, "Third")};
    // The helper leaves an empty name out, so the key is set here by hand. The first row then has
    // a name that is empty, not missing, and the search has to go on to Second.
    api.impressionShare[0]["appName"] = "";
    CheckResult result = ZentorService(api.client()).check(request());
    EXPECT_EQ(result.appName, "Second");

    FakeAdsAPI nameless;
    // Here the key is absent from the only row, and the result has no name at all instead of an
    // empty one.
    nameless.impressionShare = {shareJson("a", "US", 1)};
    EXPECT_FALSE(ZentorService(nameless.client()).check(request()).appName.has_value());
}

TEST(ZentorService, StopEndsTheCheckWithoutResult) {
    FakeAdsAPI api;
    std::vector<std::int64_t> ids = {1, 2, 3, 4, 5, 6, 7, 8};
    for (auto id : ids) api.campaigns.push_back(running(id));
    giveKeywords(api, ids);

    // The first keyword queries hold until the test has asked the check to stop.
    std::stop_source stop;
    // One mutex and one condition variable serve both directions: held queries announce
    // themselves, and the stopper releases them. Both sides wait on it, which is why each signal
    // wakes all.
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    bool released = false;
    api.onRequest = [&](const std::string& path, std::int64_t) {
        // Other requests pass at once, so the check gets as far as its first loads before it is
        // held.
        if (path != "/keywords/query") return;
        std::unique_lock lock(mutex);
        ++waiting;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    };
    // Needs a thread of its own, because check() keeps the test's thread busy until it ends.
    std::thread stopper([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return waiting >= 1; });
        // The stop is requested before the release, so no held query can return to a check that
        // has not been stopped yet.
        stop.request_stop();
        released = true;
        changed.notify_all();
    });

    ProgressLog progress;
    EXPECT_THROW(ZentorService(api.client()).check(request(), progress.handler(), stop.get_token()), CancelledError);
    stopper.join();
    // No load starts after the stop, and nothing after the loads is asked for.
    EXPECT_LE(api.callsTo("/keywords/query").size(), 4u);
    EXPECT_TRUE(api.callsTo("/insights/apps/impression-share/query").empty());
    for (const auto& p : progress.events) EXPECT_NE(p.message, "Analysing");
}

// The display status decides whenever there is one, so enabled but on hold is not running, while
// paused but displayed as running is. Only without it does the plain status count, and both are
// compared with exact case.
TEST(ZentorService, RunningRule) {
    struct Case {
        const char* name;
        std::optional<std::string> status;
        std::optional<std::string> displayStatus;
        bool running;
    };
    const std::vector<Case> cases = {
        {"display status wins over enabled", "ENABLED", "ON_HOLD", false},
        {"enabled without display status", "ENABLED", std::nullopt, true},
        {"neither", std::nullopt, std::nullopt, false},
        {"paused", "PAUSED", std::nullopt, false},
        {"display status running", "PAUSED", "RUNNING", true},
        {"case matters", std::nullopt, "running", false},
        {"enabled in lower case", "enabled", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Campaign campaign;
        campaign.status = c.status;
        campaign.displayStatus = c.displayStatus;
        EXPECT_EQ(ZentorService::isRunning(campaign), c.running);
    }
}

TEST(ZentorService, AppEntries) {
    auto make = [](std::int64_t id, std::string name, std::optional<std::string> app,
                   std::optional<std::string> display, std::optional<bool> deleted = std::nullopt) {
        Campaign c;
        c.id = id;
        c.name = std::move(name);
        c.promotedObjectId = std::move(app);
        c.displayStatus = std::move(display);
        c.deleted = deleted;
        return c;
    };
    // App 9 has three campaigns, of which only the first runs: one is paused and one has no status
    // at all. The campaign without an app and the deleted one are left out, so app 10 counts one
    // campaign instead of two.
    std::vector<Campaign> campaigns = {
        make(1, "b campaign", "9", "RUNNING"),
        make(2, "A campaign", "9", "PAUSED"),
        make(3, "x", "10", "RUNNING"),
        make(4, "no app", std::nullopt, "RUNNING"),
        make(5, "deleted", "10", "RUNNING", true),
        make(6, "a campaign", "9", std::nullopt),
    };
    std::vector<AppEntry> entries = ZentorService::appEntries(campaigns);
    // Each entry holds the app id, its campaigns, the running ones and their names. Ids are in
    // text order, which puts 10 before 9, and the names are sorted too instead of following the
    // list.
    EXPECT_EQ(entries, (std::vector<AppEntry>{
                           {"10", 1, 1, {"x"}},
                           {"9", 3, 1, {"A campaign", "a campaign", "b campaign"}},
                       }));
}

TEST(ZentorService, AppsListsEveryPromotedApp) {
    FakeAdsAPI api;
    // The second campaign has no display status, so its plain enabled status has to make it count
    // as running.
    api.campaigns = {running(1), campaignJson(2, "Other", "ENABLED", std::nullopt, std::nullopt, "456")};
    std::vector<AppEntry> entries = ZentorService(api.client()).apps();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].adamId, "123");
    EXPECT_EQ(entries[1].adamId, "456");
    EXPECT_EQ(entries[1].runningCount, 1);
    // Without an app id only the app-campaign condition is sent.
    auto calls = api.callsTo("/campaigns/query");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].body["filters"].size(), 1u);
}

TEST(CheckProgress, Fraction) {
    // A total of 0 gives 0 and is not divided by; otherwise it is steps done over total, so 1 of 4
    // gives 0.25.
    EXPECT_EQ((CheckProgress{3, 0, ""}).fraction(), 0);
    EXPECT_DOUBLE_EQ((CheckProgress{1, 4, ""}).fraction(), 0.25);
}

}  // namespace
}  // namespace zentor
