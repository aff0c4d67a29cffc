#include <QElapsedTimer>

#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

class SessionRefreshTest : public SessionFixture {
protected:
    struct Run {
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        std::stop_source stop;
    };

    Run startRefresh(bool force, bool fetch, bool checkStale, bool silent) {
        Run run;
        run.stop = session().rank()->refresh(force, fetch, checkStale, silent, [done = run.done] { *done = true; });
        return run;
    }

    // Waits until the service has been asked `count` checks in all.
    void expectChecks(std::size_t count) {
        ASSERT_TRUE(waitFor([&] { return service->checkCount() >= count; })) << "expected check " << count;
        // The pool is not waited for here: the calls block until the test completes them.
        QCoreApplication::processEvents();
        EXPECT_EQ(service->checkCount(), count);
    }

    // A finished forced fetch that shows `result` for the current key.
    void showFetched(CheckResult result) {
        const std::size_t index = service->checkCount();
        Run run = startRefresh(true, true, false, false);
        expectChecks(index + 1);
        service->completeCheck(index, std::move(result));
        ASSERT_TRUE(waitFor([&] { return *run.done; }));
    }

    void writeCache(const FetchKey& fetchKey, CheckResult result, TimePoint savedAt) {
        session().rank()->cache().save(RankCacheEntry(savedAt, result), session().rank()->rankCacheKey(fetchKey));
    }

    CheckResult sample(std::int64_t id = 1, RankVerdict verdict = RankVerdict::behind(3)) {
        return checkResult({sessionStatus(id, "alpha", verdict)});
    }
};

TEST_F(SessionRefreshTest, DecisionTableCountedOnTheService) {
    struct Case {
        const char* name;
        bool force;
        bool shown;
        bool cached;
        bool fetch;
        bool checkStale;
        std::size_t checks;  // asked of Apple by this refresh
        bool fromCache;      // what is shown afterwards came from the cache
    };
    const std::vector<Case> cases{
        {"forced", true, true, true, false, false, 1, false},
        {"shown, stale check on a fresh result", false, true, false, true, true, 0, false},
        {"shown", false, true, false, true, false, 0, false},
        {"cached", false, false, true, false, true, 0, true},
        {"miss, fetch", false, false, false, true, false, 1, false},
        {"miss, no fetch", false, false, false, false, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sessions.clear();
        settle();
        service = std::make_shared<HandFakeRankService>();
        std::filesystem::remove_all(folder / "cache");
        AppSession& s = session();
        if (c.shown) showFetched(sample(1));
        if (c.cached) writeCache(s.parameters()->fetchKey(), sample(2), clock.now());
        const std::size_t before = service->checkCount();
        Run run = startRefresh(c.force, c.fetch, c.checkStale, false);
        if (c.checks > 0) {
            expectChecks(before + c.checks);
            service->completeCheck(before, sample(3));
        }
        ASSERT_TRUE(waitFor([&] { return *run.done; }));
        settle();
        EXPECT_EQ(service->checkCount(), before + c.checks);
        EXPECT_EQ(s.rank()->fromCache(), c.fromCache);
        if (c.cached && !c.force && !c.shown) {
            EXPECT_EQ(s.rank()->result()->statuses.front().keywordId, 2);
        }
        if (!c.shown && !c.cached && !c.fetch) {
            EXPECT_FALSE(s.rank()->result());
        }
    }
}

TEST_F(SessionRefreshTest, ANewFetchCancelsTheRunningOneAndOnlyTheNewestStores) {
    AppSession& s = session();
    Run first = startRefresh(true, true, false, false);
    expectChecks(1);
    Run second = startRefresh(true, true, false, false);
    expectChecks(2);
    ASSERT_TRUE(waitFor([&] { return service->checkCancelled(0); }));
    ASSERT_TRUE(waitFor([&] { return *first.done; }));
    EXPECT_TRUE(s.rank()->loading());
    EXPECT_FALSE(s.rank()->result());
    EXPECT_FALSE(s.rank()->error());

    service->completeCheck(1, sample(7));
    ASSERT_TRUE(waitFor([&] { return *second.done; }));
    EXPECT_FALSE(s.rank()->loading());
    ASSERT_TRUE(s.rank()->result());
    EXPECT_EQ(s.rank()->result()->statuses.front().keywordId, 7);
}

TEST_F(SessionRefreshTest, ALateAnswerOfAReplacedFetchIsDropped) {
    service->ignoreStops();
    AppSession& s = session();
    Run first = startRefresh(true, true, false, false);
    expectChecks(1);
    Run second = startRefresh(true, true, false, false);
    expectChecks(2);
    service->completeCheck(0, sample(1));
    ASSERT_TRUE(waitFor([&] { return *first.done; }));
    EXPECT_FALSE(s.rank()->result());
    EXPECT_TRUE(s.rank()->loading());
    service->completeCheck(1, sample(2));
    ASSERT_TRUE(waitFor([&] { return *second.done; }));
    EXPECT_EQ(s.rank()->result()->statuses.front().keywordId, 2);
    EXPECT_FALSE(s.rank()->loading());
}

TEST_F(SessionRefreshTest, ChangesDuringAFetchDoNotReachIt) {
    AppSession& s = session();
    const FetchKey started = s.parameters()->fetchKey();
    const RankRules startedRules = s.rank()->currentRules();
    Run run = startRefresh(true, true, false, false);
    expectChecks(1);

    s.parameters()->setPeriod(Period::daily);
    s.parameters()->setSlot(Slot::all);
    defaults->set("rules.targetRank", 3);
    service->completeCheck(0, sample());
    ASSERT_TRUE(waitFor([&] { return *run.done; }));

    const CheckRequest request = service->checkRequest(0);
    EXPECT_EQ(request.granularity, ImpressionShareGranularity::weekly);
    EXPECT_EQ(request.slot, ImpressionShareReportType::firstSlot);
    EXPECT_EQ(request.rules.targetRank, 1);
    EXPECT_EQ(s.rank()->resultKey(), started);

    // The cache file bears the rules the fetch started with.
    settle();
    EXPECT_TRUE(s.rank()->cache().load(s.rank()->rankCacheKey(started, startedRules), clock.now()));
    EXPECT_FALSE(s.rank()->cache().load(s.rank()->rankCacheKey(started), clock.now()));
}

TEST_F(SessionRefreshTest, CancelledRefreshStoresNothingAndShowsNoError) {
    AppSession& s = session();
    Run run = startRefresh(true, true, false, false);
    expectChecks(1);
    run.stop.request_stop();
    ASSERT_TRUE(waitFor([&] { return *run.done; }));
    EXPECT_FALSE(s.rank()->result());
    EXPECT_FALSE(s.rank()->error());
    EXPECT_FALSE(s.rank()->loading());
    EXPECT_FALSE(s.rank()->progress());
    settle();
    EXPECT_FALSE(std::filesystem::exists(folder / "cache"));
}

TEST_F(SessionRefreshTest, ProgressIsShownWhileLoadingAndDroppedLate) {
    AppSession& s = session();
    Run run = startRefresh(true, true, false, false);
    expectChecks(1);
    EXPECT_EQ(s.rank()->progress(), (CheckProgress{0, 1, "Starting"}));
    service->reportProgress(0, CheckProgress{1, 3, "Loaded 1 of 2 campaigns"});
    ASSERT_TRUE(waitFor([&] { return s.rank()->progress() && s.rank()->progress()->completed == 1; }));
    service->completeCheck(0, sample());
    ASSERT_TRUE(waitFor([&] { return *run.done; }));
    service->reportProgress(0, CheckProgress{3, 3, "Analysing"});
    settle();
    EXPECT_FALSE(s.rank()->progress());
}

TEST_F(SessionRefreshTest, CacheEntryAppliedThenReplacedByAForcedFetch) {
    AppSession& s = session();
    s.screenState()->setFilter(KeywordFilter(KeywordFilter::defaultKinds(), "FR", ""));
    writeCache(s.parameters()->fetchKey(), sample(2), clock.now() - std::chrono::hours(2));
    Run cached = startRefresh(false, true, true, false);
    ASSERT_TRUE(waitFor([&] { return *cached.done; }));
    EXPECT_EQ(service->checkCount(), 0u);
    EXPECT_TRUE(s.rank()->fromCache());
    EXPECT_EQ(s.rank()->fetchedAt(), clock.now() - std::chrono::hours(2));
    EXPECT_EQ(s.rank()->resultKey(), s.parameters()->fetchKey());
    // The chosen country is not among the shown statuses.
    EXPECT_FALSE(s.screenState()->filter().country);

    showFetched(sample(5));
    EXPECT_FALSE(s.rank()->fromCache());
    EXPECT_EQ(s.rank()->result()->statuses.front().keywordId, 5);
    EXPECT_EQ(s.rank()->fetchedAt(), clock.now());
}

TEST_F(SessionRefreshTest, FailedForcedRefreshKeepsTheResultAndSilentOneShowsNoError) {
    AppSession& s = session();
    showFetched(sample(1));
    Run failing = startRefresh(true, true, false, false);
    expectChecks(2);
    EXPECT_TRUE(s.rank()->result());
    service->failCheck(1, "The server is not reachable.");
    ASSERT_TRUE(waitFor([&] { return *failing.done; }));
    EXPECT_EQ(s.rank()->error(), "The server is not reachable.");
    EXPECT_EQ(s.rank()->result()->statuses.front().keywordId, 1);
    EXPECT_FALSE(s.rank()->loading());

    Run silent = startRefresh(true, true, false, true);
    expectChecks(3);
    EXPECT_FALSE(s.rank()->error());  // cleared when the fetch starts
    service->failCheck(2, "Again.");
    ASSERT_TRUE(waitFor([&] { return *silent.done; }));
    EXPECT_FALSE(s.rank()->error());
}

TEST_F(SessionRefreshTest, CacheEntryWithoutPausedIdsIsSkippedWhenPausedAreWanted) {
    AppSession& s = session();
    s.parameters()->setIncludePaused(true);
    CheckResult old = sample(2);
    old.pausedCampaignIds.reset();
    writeCache(s.parameters()->fetchKey(), old, clock.now());
    Run run = startRefresh(false, true, false, false);
    expectChecks(1);
    service->completeCheck(0, sample(3));
    ASSERT_TRUE(waitFor([&] { return *run.done; }));
    EXPECT_EQ(s.rank()->result()->statuses.front().keywordId, 3);
}

TEST_F(SessionRefreshTest, RaisedTargetRankMissesTheCache) {
    AppSession& s = session();
    writeCache(s.parameters()->fetchKey(), sample(2), clock.now());
    defaults->set("rules.targetRank", 2);
    Run run = startRefresh(false, false, false, false);
    ASSERT_TRUE(waitFor([&] { return *run.done; }));
    EXPECT_FALSE(s.rank()->result());
}

TEST_F(SessionRefreshTest, AutomaticRefreshOncePerKeyAfterMoreThanADayEvenWhenItFails) {
    AppSession& s = session();
    showFetched(sample());
    const TimePoint fetched = clock.now();

    clock.set(fetched + std::chrono::seconds(86'400));
    s.rank()->autoRefreshIfStale(clock.now());
    settle();
    EXPECT_EQ(service->checkCount(), 1u);

    clock.set(fetched + std::chrono::seconds(86'401));
    s.rank()->autoRefreshIfStale(clock.now());
    expectChecks(2);
    service->failCheck(1, "Nope.");
    ASSERT_TRUE(waitFor([&] { return !s.rank()->loading(); }));
    EXPECT_FALSE(s.rank()->error());

    clock.set(fetched + std::chrono::seconds(86'401 + 3'600));
    s.rank()->autoRefreshIfStale(clock.now());
    settle();
    EXPECT_EQ(service->checkCount(), 2u);

    clock.set(fetched + std::chrono::seconds(2 * 86'401));
    s.rank()->autoRefreshIfStale(clock.now());
    expectChecks(3);
    service->completeCheck(2, sample());
    ASSERT_TRUE(waitFor([&] { return !s.rank()->loading(); }));
}

TEST_F(SessionRefreshTest, NotesAfterForcedRefreshesOfTheShownKeyOnly) {
    AppSession& s = session();
    showFetched(checkResult({sessionStatus(1, "a", RankVerdict::behind(2))}));
    EXPECT_FALSE(s.rank()->refreshNote());  // a first load shows none

    showFetched(checkResult({sessionStatus(1, "a", RankVerdict::behind(2))}));
    EXPECT_EQ(s.rank()->refreshNote(), "Refreshed \u00B7 no changes");

    auto changed = sessionStatus(1, "a", RankVerdict::behind(2));
    changed.impressions = 5;
    showFetched(checkResult({changed}));
    EXPECT_EQ(s.rank()->refreshNote(), "Refreshed");

    showFetched(checkResult({changed}, "2025-06-08", "2025-06-14"));
    EXPECT_EQ(s.rank()->refreshNote(), "Newer data loaded: 8 Jun \u2013 14 Jun.");

    showFetched(checkResult({sessionStatus(1, "a", RankVerdict::leading())}, "2025-06-15", "2025-06-21"));
    EXPECT_EQ(s.rank()->refreshNote(),
              "Newer data loaded: 15 Jun \u2013 21 Jun. Some keywords moved between Behind, "
              "Leading and Too few impressions.");

    // A silent refresh neither clears nor shows a note.
    Run silent = startRefresh(true, true, false, true);
    expectChecks(6);
    service->completeCheck(5, checkResult({changed}));
    ASSERT_TRUE(waitFor([&] { return *silent.done; }));
    EXPECT_EQ(s.rank()->refreshNote(),
              "Newer data loaded: 15 Jun \u2013 21 Jun. Some keywords moved between Behind, "
              "Leading and Too few impressions.");
}

TEST_F(SessionRefreshTest, ASecondNoteGetsItsFullTime) {
    noteDuration = std::chrono::milliseconds(1500);
    AppSession& s = session();
    s.rank()->showNote("first");
    runEventsFor(900);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    s.rank()->showNote("second");
    // The first note's timer would have cleared it 600 ms from now.
    ASSERT_TRUE(waitFor([&] { return !s.rank()->refreshNote(); }));
    EXPECT_GE(sinceSecond.elapsed(), 1400);
}

TEST_F(SessionRefreshTest, KeywordScreensWidenTheKeyAndLoadOnce) {
    AppSession& s = session();
    auto done = std::make_shared<bool>(false);
    s.loadForKeywordScreens([done] { *done = true; });
    EXPECT_TRUE(s.parameters()->keywordScreensWantPaused());
    expectChecks(1);
    EXPECT_TRUE(service->checkRequest(0).includePaused);
    service->completeCheck(0, sample());
    ASSERT_TRUE(waitFor([&] { return *done; }));
    EXPECT_EQ(s.rank()->resultKey(), s.parameters()->fetchKey());

    *done = false;
    s.loadForKeywordScreens([done] { *done = true; });
    ASSERT_TRUE(waitFor([&] { return *done; }));
    EXPECT_EQ(service->checkCount(), 1u);
}

TEST_F(SessionRefreshTest, TrendsAgainstTheLastSnapshotBeforeToday) {
    AppSession& s = session();
    auto before = sessionStatus(1, "a", RankVerdict::behind(4));
    before.rank = 4;
    RankHistoryStore(folder / "history").save(RankSnapshot(key.adamId, "2025-06-09", std::vector{before}));
    auto now = before;
    now.rank = 2;
    showFetched(checkResult({now}));
    ASSERT_TRUE(waitFor([&] { return !s.rank()->trends().empty(); }));
    EXPECT_EQ(s.rank()->trends().at("1|US"), (RankTrend{2, 4}));
    settle();
    EXPECT_TRUE(std::filesystem::exists(folder / "history" / (key.adamId + "_2025-06-10.json")));
}

}  // namespace
}  // namespace zentor::test
