#include "Zentor/session/RankRefresh.h"
#include "app/helpers/QtWait.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zentor::test {
namespace {

// The rank part on its own: the fixture's service, folders and clock, and a fetch key the
// test sets instead of a session's parameters.
class RankRefreshTest : public SessionFixture {
protected:
    ~RankRefreshTest() override {
        rank.reset();
        settle();
    }

    RankRefresh& part() {
        if (!rank)
            rank = std::make_unique<RankRefresh>(key.adamId, client(), dependencies(), [this] { return fetchKey; });
        return *rank;
    }

    std::shared_ptr<bool> start(bool force) {
        auto done = std::make_shared<bool>(false);
        part().refresh(force, true, false, false, [done] { *done = true; });
        return done;
    }

    void expectChecks(std::size_t count) {
        ASSERT_TRUE(waitFor([&] { return service->checkCount() >= count; })) << "expected check " << count;
        EXPECT_EQ(service->checkCount(), count);
    }

    // Another key, whose entry the cache holds with one status of the keyword, read.
    void readFromCache(std::int64_t keywordId, const std::string& text) {
        const FetchKey cached{Period::weekly, 14, Slot::first, false};
        part().cache().save(
            RankCacheEntry(clock.now(), checkResult({sessionStatus(keywordId, text, RankVerdict::leading())})),
            part().rankCacheKey(cached));
        fetchKey = cached;
        auto read = start(false);
        ASSERT_TRUE(waitFor([&] { return *read; }));
    }

    FetchKey fetchKey;
    std::unique_ptr<RankRefresh> rank;
};

TEST_F(RankRefreshTest, TheKeyIsTakenWhenTheRefreshStarts) {
    fetchKey = FetchKey{Period::weekly, 14, Slot::all, false};
    auto done = start(true);
    expectChecks(1);
    // The parameters move on while Apple answers; the answer belongs to the key asked for.
    fetchKey = FetchKey{Period::daily, 7, Slot::first, true};
    service->completeCheck(0, checkResult({sessionStatus(1, "alpha", RankVerdict::leading())}));
    ASSERT_TRUE(waitFor([&] { return *done; }));

    EXPECT_EQ(service->checkRequest(0).days, 14);
    EXPECT_EQ(service->checkRequest(0).slot, ImpressionShareReportType::allSlots);
    EXPECT_EQ(part().resultKey(), (FetchKey{Period::weekly, 14, Slot::all, false}));
    EXPECT_FALSE(part().servesKey(fetchKey));
    EXPECT_FALSE(part().fromCache());
    EXPECT_FALSE(part().loading());
}

TEST_F(RankRefreshTest, AFetchTellsItStoredACheckAndACacheReadOnlyThatAResultIsShown) {
    RankRefresh& r = part();
    SignalLog stored(&r, &RankRefresh::checkStored);
    SignalLog shown(&r, &RankRefresh::resultShown);
    // When the fetch is told about, its result and key are in place and its time not yet.
    std::optional<FetchKey> keyWhenStored;
    std::optional<TimePoint> fetchedAtWhenStored = TimePoint{};
    QObject::connect(&r, &RankRefresh::checkStored, &r, [&] {
        keyWhenStored = r.resultKey();
        fetchedAtWhenStored = r.fetchedAt();
    });

    auto fetched = start(true);
    expectChecks(1);
    service->completeCheck(0, checkResult({sessionStatus(1, "alpha", RankVerdict::leading())}));
    ASSERT_TRUE(waitFor([&] { return *fetched; }));
    EXPECT_EQ(stored.count(), 1);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(keyWhenStored, fetchKey);
    EXPECT_EQ(fetchedAtWhenStored, std::nullopt);
    EXPECT_EQ(r.fetchedAt(), clock.now());
    settle();

    readFromCache(2, "beta");
    EXPECT_EQ(service->checkCount(), 1u);
    EXPECT_TRUE(r.fromCache());
    EXPECT_EQ(r.result()->statuses.at(0).keywordId, 2);
    EXPECT_EQ(stored.count(), 1);
    EXPECT_EQ(shown.count(), 2);
}

// The worker that brings a result indexes its statuses, so that no screen does it on the
// main thread; a result set directly comes without indexes.
TEST_F(RankRefreshTest, AFetchedOrCachedResultComesIndexedByKeyword) {
    RankRefresh& r = part();
    const auto expectIndexed = [&](std::int64_t keywordId) {
        ASSERT_TRUE(r.result());
        for (bool daily : {false, true}) {
            const KeywordStatusIndex* index = r.statusIndexes().of(r.result()->statuses, daily);
            ASSERT_NE(index, nullptr) << "daily " << daily;
            EXPECT_EQ(index->daily(), daily);
            const auto found = index->find(keywordId);
            ASSERT_FALSE(found.empty());
            EXPECT_EQ(found.front(), &r.result()->statuses.front()) << "pointing into the shown result";
        }
    };

    auto fetched = start(true);
    expectChecks(1);
    service->completeCheck(0, checkResult({sessionStatus(1, "alpha", RankVerdict::leading())}));
    ASSERT_TRUE(waitFor([&] { return *fetched; }));
    expectIndexed(1);
    settle();

    readFromCache(2, "beta");
    expectIndexed(2);

    r.setResult(checkResult({sessionStatus(3, "gamma", RankVerdict::leading())}));
    EXPECT_EQ(r.statusIndexes().of(r.result()->statuses, false), nullptr);
}

// The result a new one replaces is freed on a worker, whichever way the new one comes:
// freeing tens of thousands of statuses on the main thread would stall the window.
TEST_F(RankRefreshTest, AReplacedResultIsFreedOffTheMainThread) {
    RankRefresh& r = part();
    struct Freed {
        std::mutex lock;
        std::optional<std::thread::id> on;
    };
    struct Case {
        const char* what;
        std::function<void()> replace;
    };
    const std::vector<Case> cases{
        {"set", [&] { r.setResult(checkResult({sessionStatus(2, "beta", RankVerdict::leading())})); }},
        {"fetched",
         [&] {
             const std::size_t checks = service->checkCount();
             auto fetched = start(true);
             expectChecks(checks + 1);
             service->completeCheck(checks, checkResult({sessionStatus(3, "gamma", RankVerdict::leading())}));
             ASSERT_TRUE(waitFor([&] { return *fetched; }));
         }},
        {"read from the cache", [&] { readFromCache(4, "delta"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto freed = std::make_shared<Freed>();
        r.setResult(std::shared_ptr<const CheckResult>(
            new CheckResult(checkResult({sessionStatus(1, "alpha", RankVerdict::leading())})),
            [freed](const CheckResult* result) {
                delete result;
                const std::lock_guard hold(freed->lock);
                freed->on = std::this_thread::get_id();
            }));
        c.replace();
        ASSERT_TRUE(waitFor([&] {
            const std::lock_guard hold(freed->lock);
            return freed->on.has_value();
        }));
        const std::lock_guard hold(freed->lock);
        EXPECT_NE(*freed->on, std::this_thread::get_id());
        EXPECT_NE(r.result()->statuses.front().keywordId, 1) << "the new result is shown";
    }
}

TEST_F(RankRefreshTest, StatusesAreTheShownResultsInPlaceAndEmptyWithoutOne) {
    RankRefresh& r = part();
    EXPECT_TRUE(r.statuses().empty());

    r.setResult(checkResult(
        {sessionStatus(1, "alpha", RankVerdict::leading()), sessionStatus(2, "beta", RankVerdict::behind(2))}));
    ASSERT_TRUE(r.result());
    // Read where they live, not copied: the bid read-back walks them on every apply.
    EXPECT_EQ(&r.statuses(), &r.result()->statuses);
    ASSERT_EQ(r.statuses().size(), 2u);
    EXPECT_EQ(r.statuses()[1].keywordId, 2);

    r.setResult(std::nullopt);
    EXPECT_TRUE(r.statuses().empty());
}

TEST_F(RankRefreshTest, DroppingItCancelsTheRunningFetchAndNeverCallsBack) {
    auto done = start(true);
    expectChecks(1);
    rank.reset();
    ASSERT_TRUE(waitFor([&] { return service->checkCancelled(0); }));
    settle();
    EXPECT_FALSE(*done);
}

}  // namespace
}  // namespace zentor::test
