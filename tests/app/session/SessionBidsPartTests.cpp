/*
 * Exercises the bids part without a whole session around it. Recorded changes go into a history
 * that parts of the same app share, an index by keyword is kept in step with it, and real entries
 * are also written to a file. Loading is a separate step after construction, and dropping the part
 * has to finish its writes. The ids of test bids are a set of their own, changed by marking and
 * unmarking and not by recording.
 */
#include "Zentor/session/SessionBids.h"
#include "app/helpers/QtWait.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

// A successful raise from 1.00 to 1.20 USD in one country; only the keyword differs between calls.
BidChangeResult raised(std::int64_t keywordId) {
    BidChangeResult result;
    result.change.keywordId = keywordId;
    result.change.text = "alpha";
    result.change.matchType = "EXACT";
    result.change.countries = {"US"};
    result.change.oldBid = Money("1.00", "USD");
    result.change.newBid = Money("1.20", "USD");
    result.success = true;
    return result;
}

// The bids part on its own, over the fixture's shared histories, defaults and clock.
class SessionBidsPartTest : public SessionFixture {
protected:
    std::unique_ptr<SessionBids> make() {
        auto bids = std::make_unique<SessionBids>(key.adamId, dependencies());
        // Construction alone leaves the history empty, so each part made here is loaded before
        // use.
        bids->load();
        return bids;
    }

    // A separate store reads the file again, so the answer does not come from the history in
    // memory.
    BidHistory onDisk() { return BidHistoryStore(folder / "bid-history").load(key.adamId).history; }
};

TEST_F(SessionBidsPartTest, NothingIsReadBeforeLoad) {
    defaults->set(
        "bidChanges.v1." + key.adamId,
        nlohmann::json{{"entries", nlohmann::json::array({{{"keywordId", 42},
                                                           {"country", "US"},
                                                           {"newBid", {{"amount", "2.00"}, {"currency", "USD"}}},
                                                           {"changedOn", "2025-06-08"},
                                                           {"isTest", false}}})}});
    // Built directly, because make() would load at once and hide the empty state before it.
    SessionBids bids(key.adamId, dependencies());
    EXPECT_TRUE(bids.history().entries.empty());
    bids.load();
    ASSERT_EQ(bids.history().entries.size(), 1u);
    EXPECT_EQ(bids.historyOf(42).entries.size(), 1u);
}

TEST_F(SessionBidsPartTest, AChangeMadeByAnotherOneOfTheAppShowsHere) {
    auto mine = make();
    auto other = make();
    SignalLog changed(mine.get(), &SessionBids::historyChanged);
    other->record({raised(7)}, false);
    other->flush();
    // The other part's change arrives later, not within its record call, so it is waited for.
    ASSERT_TRUE(waitFor([&] { return mine->history().entries.size() == 1; }));
    // At least one, as the number of signals for one change is not fixed here.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(mine->historyOf(7).entries.size(), 1u);
    EXPECT_TRUE(mine->historyOf(8).entries.empty());
}

TEST_F(SessionBidsPartTest, TheKeywordIndexFollowsEveryChange) {
    auto bids = make();
    bids->record({raised(1)}, false);
    EXPECT_EQ(bids->historyOf(1).entries.size(), 1u);
    // Keyword 1 now has a real and a test entry, keyword 2 only a test one. Dropping test entries
    // therefore leaves one and none.
    bids->record({raised(1), raised(2)}, true);
    EXPECT_EQ(bids->historyOf(1).entries.size(), 2u);
    EXPECT_EQ(bids->historyOf(2).entries.size(), 1u);
    // Test entries and entries older than the history keeps go together.
    bids->dropTestAndOldEntries();
    EXPECT_EQ(bids->historyOf(1).entries.size(), 1u);
    EXPECT_TRUE(bids->historyOf(2).entries.empty());
    // One day beyond the days kept, so the remaining real entry is now too old as well.
    clock.set(clock.now() + std::chrono::hours(24 * (BidHistory::keepDays + 1)));
    bids->dropTestAndOldEntries();
    EXPECT_TRUE(bids->historyOf(1).entries.empty());
}

TEST_F(SessionBidsPartTest, DroppingItWaitsForItsWrites) {
    auto bids = make();
    bids->record({raised(1), raised(2)}, false);
    // No flush comes before this and no wait after it, so the destructor itself must have the
    // entries in the file.
    bids.reset();
    EXPECT_EQ(onDisk().entries.size(), 2u);
}

TEST_F(SessionBidsPartTest, TestBidIdsTellOnlyAboutAChange) {
    auto bids = make();
    SignalLog changed(bids.get(), &SessionBids::testBidIdsChanged);
    struct Step {
        const char* what;
        std::function<void()> run;
        std::set<std::int64_t> ids;
        // The total since the start, not the signals of this step: 1 after two marks, still 1
        // after a repeat, 2 after an unmark.
        int tells;
    };
    const std::vector<Step> steps{
        {"mark two",
         [&] {
             bids->markTestBids({1, 2});
         },
         {1, 2},
         1},
        {"mark one of them again", [&] { bids->markTestBids({2}); }, {1, 2}, 1},
        {"unmark one and one never marked",
         [&] {
             // Keyword 9 was never marked and is passed over; removing 2 is still a change and
             // tells once.
             bids->unmarkTestBids({2, 9});
         },
         {1},
         2},
        {"unmark nothing marked", [&] { bids->unmarkTestBids({9}); }, {1}, 2},
        {"clear", [&] { bids->clearTestBids(); }, {}, 3},
        {"clear again", [&] { bids->clearTestBids(); }, {}, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(bids->testBidIds(), step.ids);
        EXPECT_EQ(changed.count(), step.tells);
    }
}

}  // namespace
}  // namespace zentor::test
