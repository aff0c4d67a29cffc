/*
 * Checks when a session asks the service for daily numbers and when it makes do with those in
 * memory or in the cache. A test starts a load, waits until the call reaches the hand-driven
 * service, completes or fails it by index and then waits for the load's callback. The manual clock
 * decides both the age of the numbers and the UTC day in their key. settle() may run only when no
 * service call is open, since a waiting call keeps its pool thread busy.
 */
#include "Zentor/session/DailyNumbers.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

std::vector<ImpressionShareRow> dailyRows(const std::string& day, std::int64_t rank) {
    ImpressionShareRow row;
    row.day = day;
    row.countryOrRegion = "US";
    row.searchTerm = "alpha";
    row.rank = rank;
    return {row};
}

class SessionDailyTest : public SessionFixture {
protected:
    // Returns while the load is still running. The flag is shared with the callback, so it stays
    // valid however late the load ends.
    std::shared_ptr<bool> startDaily(bool force) {
        auto done = std::make_shared<bool>(false);
        session().daily()->load(session().parameters()->slot(), force, [done] { *done = true; });
        return done;
    }

    // `count` is the total since the test began, not the number of new calls. The wait accepts
    // more than `count`, and the exact comparison after the queued events then catches a surplus
    // call.
    void expectDailies(std::size_t count) {
        ASSERT_TRUE(waitFor([&] { return service->dailyCount() >= count; })) << "expected daily " << count;
        QCoreApplication::processEvents();
        EXPECT_EQ(service->dailyCount(), count);
    }

    // A load that fetches and succeeds with one row.
    void loadFetched(std::int64_t rank = 3) {
        // The service numbers its calls from zero, so the current count is the index of the next
        // one.
        const std::size_t index = service->dailyCount();
        auto done = startDaily(false);
        expectDailies(index + 1);
        service->completeDaily(index, dailyRows(Days::string(clock.now()), rank));
        ASSERT_TRUE(waitFor([&] { return *done; }));
    }
};

TEST_F(SessionDailyTest, FirstLoadFetchesStoresAndWritesTheCache) {
    AppSession& s = session();
    loadFetched();
    EXPECT_FALSE(s.daily()->index().isEmpty());
    EXPECT_EQ(s.daily()->key(), s.daily()->currentKey(s.parameters()->slot()));
    EXPECT_EQ(s.daily()->savedAt(), clock.now());
    EXPECT_FALSE(s.daily()->loading());
    const auto call = service->daily(0);
    EXPECT_EQ(call.range, DailyShare::thisWeekRange(clock.now()));
    EXPECT_EQ(call.slot, ImpressionShareReportType::firstSlot);
    // Lets the pool finish storing the numbers before the cache is read.
    settle();
    EXPECT_TRUE(s.daily()->cache().load(s.daily()->currentKey(s.parameters()->slot()), clock.now()));
}

TEST_F(SessionDailyTest, FailedFirstLoadLeavesTheIndexEmptyWithTheSentence) {
    AppSession& s = session();
    auto done = startDaily(false);
    expectDailies(1);
    service->failDaily(0, "No connection.");
    ASSERT_TRUE(waitFor([&] { return *done; }));
    EXPECT_TRUE(s.daily()->index().isEmpty());
    // A failed first load sets no key, so the empty index can't pass for loaded numbers.
    EXPECT_FALSE(s.daily()->key());
    EXPECT_EQ(s.daily()->error(), "Daily numbers could not be loaded: No connection.");

    // A forced load clears the error first.
    auto forced = startDaily(true);
    expectDailies(2);
    // Checked while the second call is still open: the error goes when the load starts, not when
    // it succeeds.
    EXPECT_FALSE(s.daily()->error());
    service->completeDaily(1, dailyRows("2025-06-10", 2));
    ASSERT_TRUE(waitFor([&] { return *forced; }));
}

// A load keeps the slot it was started with, for the request, for the key in memory and for the
// cache entry.
TEST_F(SessionDailyTest, SlotChangeDuringTheCacheReadAndTheFetchDoesNotReachTheLoad) {
    AppSession& s = session();
    const DailyShareCacheKey started = s.daily()->currentKey(s.parameters()->slot());
    auto done = startDaily(false);
    s.parameters()->setSlot(Slot::all);  // while the cache is read
    expectDailies(1);
    // Passes through the starting slot and ends on another, so the current key differs from
    // `started` when the answer comes.
    s.parameters()->setSlot(Slot::first);
    s.parameters()->setSlot(Slot::all);  // while Apple is asked
    service->completeDaily(0, dailyRows("2025-06-10", 4));
    ASSERT_TRUE(waitFor([&] { return *done; }));
    EXPECT_EQ(service->daily(0).slot, ImpressionShareReportType::firstSlot);
    EXPECT_EQ(s.daily()->key(), started);
    settle();
    EXPECT_TRUE(s.daily()->cache().load(started, clock.now()));
    // The first-slot rows must not be filed under the slot chosen meanwhile.
    EXPECT_FALSE(s.daily()->cache().load(s.daily()->currentKey(s.parameters()->slot()), clock.now()));
}

TEST_F(SessionDailyTest, TheKeyMovesAtUTCMidnight) {
    // Set before the session exists, so that it starts one minute before midnight.
    clock.set(*Days::parse("2025-06-10") + std::chrono::hours(23) + std::chrono::minutes(59));
    AppSession& s = session();
    loadFetched();
    EXPECT_EQ(s.daily()->key()->end, "2025-06-10");

    clock.set(*Days::parse("2025-06-11") + std::chrono::seconds(1));
    EXPECT_EQ(s.daily()->currentKey(s.parameters()->slot()).end, "2025-06-11");
    // The week is seven days with both ends counted: 5 June to 11 June.
    EXPECT_EQ(s.daily()->currentKey(s.parameters()->slot()).start, "2025-06-05");
    // The numbers are only 61 seconds old, far from stale, so it is the new key alone that causes
    // the second fetch.
    loadFetched();
    EXPECT_EQ(service->dailyCount(), 2u);
    EXPECT_EQ(s.daily()->key()->end, "2025-06-11");
}

TEST_F(SessionDailyTest, StaleNumbersReloadOnceSilentlyEvenWhenTheReloadFails) {
    AppSession& s = session();
    loadFetched();
    const TimePoint saved = clock.now();

    // Seven hours is past the six-hour limit, and from noon it is 19:00, still the same day and
    // key.
    clock.set(saved + std::chrono::hours(7));
    auto first = startDaily(false);
    expectDailies(2);
    service->failDaily(1, "Down.");
    ASSERT_TRUE(waitFor([&] { return *first; }));
    // With earlier numbers to show, a failed reload stays silent; only a load that leaves nothing
    // to show reports its error.
    EXPECT_FALSE(s.daily()->error());
    EXPECT_FALSE(s.daily()->index().isEmpty());  // the earlier numbers stay

    // At 22:00 the numbers are ten hours old, yet the failed attempt counts as their one reload,
    // so this load ends without a request.
    clock.set(saved + std::chrono::hours(10));  // still the same UTC day
    auto second = startDaily(false);
    ASSERT_TRUE(waitFor([&] { return *second; }));
    settle();
    EXPECT_EQ(service->dailyCount(), 2u);
}

TEST_F(SessionDailyTest, NumbersExactlySixHoursOldAreStillFresh) {
    loadFetched();
    const TimePoint saved = clock.now();
    // 21,600 seconds are six hours. The limit itself still counts as fresh; one second more brings
    // the second request.
    clock.set(saved + std::chrono::seconds(21'600));
    auto atLimit = startDaily(false);
    ASSERT_TRUE(waitFor([&] { return *atLimit; }));
    settle();
    EXPECT_EQ(service->dailyCount(), 1u);

    clock.set(saved + std::chrono::seconds(21'601));
    auto past = startDaily(false);
    expectDailies(2);
    service->completeDaily(1, dailyRows("2025-06-10", 2));
    ASSERT_TRUE(waitFor([&] { return *past; }));
}

TEST_F(SessionDailyTest, ASecondLoadEndsWhileTheFirstFetches) {
    auto first = startDaily(false);
    expectDailies(1);
    // Even a forced load is neither queued nor sent while another is fetching; its callback runs
    // at once and the first load carries on.
    auto second = startDaily(true);
    ASSERT_TRUE(waitFor([&] { return *second; }));
    EXPECT_EQ(service->dailyCount(), 1u);
    service->completeDaily(0, dailyRows("2025-06-10", 1));
    ASSERT_TRUE(waitFor([&] { return *first; }));
}

TEST_F(SessionDailyTest, SwitchingToThisWeekLoadsOnceOnTheWayBack) {
    AppSession& s = session();
    // The switch itself starts the load, so there is no callback to wait for and the test watches
    // loading() instead.
    s.screenState()->setRankSource(RankSource::thisWeek);
    expectDailies(1);
    EXPECT_EQ(defaults->value("rank.source"), nlohmann::json("thisWeek"));
    service->completeDaily(0, dailyRows("2025-06-10", 1));
    ASSERT_TRUE(waitFor([&] { return !s.daily()->loading(); }));

    s.screenState()->setRankSource(RankSource::thisWeek);  // already this week: nothing
    s.screenState()->setRankSource(RankSource::lastWeek);
    settle();
    EXPECT_EQ(service->dailyCount(), 1u);

    // Back to this week with fresh numbers in memory: a load runs and finds nothing to do.
    s.screenState()->setRankSource(RankSource::thisWeek);
    // Allowed here because the only service call was completed above; it gives an unwanted request
    // time to show up.
    settle();
    EXPECT_EQ(service->dailyCount(), 1u);
}

TEST_F(SessionDailyTest, CachedNumbersOfTheKeyAreUsedWithoutAsking) {
    AppSession& s = session();
    // Saved an hour ago under the current key, so the entry is both the right one and within the
    // six hours.
    s.daily()->cache().save(DailyShareCacheEntry{clock.now() - std::chrono::hours(1), dailyRows("2025-06-09", 5)},
                            s.daily()->currentKey(s.parameters()->slot()));
    auto done = startDaily(false);
    ASSERT_TRUE(waitFor([&] { return *done; }));
    EXPECT_EQ(service->dailyCount(), 0u);
    EXPECT_EQ(s.daily()->key(), s.daily()->currentKey(s.parameters()->slot()));
    // The time of the entry is kept, not the time it was read; otherwise old numbers would count
    // as new after each start.
    EXPECT_EQ(s.daily()->savedAt(), clock.now() - std::chrono::hours(1));
    EXPECT_FALSE(s.daily()->index().isEmpty());
}

}  // namespace
}  // namespace zentor::test
