/*
 * Checks how bid changes work through a whole session: the history, the keyword rows, the rank
 * result and the campaign tables. A recorded change lands in the app's history, and the rows
 * compare its day with the report's last day to decide whether a leading keyword stays listed as
 * pending. Test bids alter the shown result and are marked by id, until a verified bid or a
 * successful refresh takes their place. Real entries reach the file, test entries stay in memory,
 * so tests flush before they read the file.
 */
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SessionRows.h"
#include "app/helpers/QtWait.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

// A log in the older form kept in the defaults, with one entry for keyword 42. The isTest field
// can be left out, and a log without it is not imported.
nlohmann::json legacyLog(bool withIsTest) {
    nlohmann::json entry = {{"keywordId", 42},
                            {"country", "US"},
                            {"newBid", {{"amount", "2.00"}, {"currency", "USD"}}},
                            {"changedOn", "2025-06-08"}};
    if (withIsTest) entry["isTest"] = false;
    return nlohmann::json{{"entries", nlohmann::json::array({entry})}};
}

class SessionBidsTest : public SessionFixture {
protected:
    // The history as the file holds it.
    BidHistory onDisk() { return BidHistoryStore(folder / "bid-history").load(key.adamId).history; }
};

TEST_F(SessionBidsTest, LegacyLogIsImportedOnceAndKeptInTheDefaults) {
    defaults->set("bidChanges.v1." + key.adamId, legacyLog(true));
    AppSession& s = session();
    ASSERT_EQ(s.bids()->history().entries.size(), 1u);
    EXPECT_EQ(s.bids()->history().entries[0].keywordId, 42);
    s.bids()->flush();
    EXPECT_EQ(onDisk().entries.size(), 1u);

    // A later launch: a fresh registry over the same folder, the log still there.
    sessions.clear();
    // A new registry shares no history in memory with the first session, so its entries must come
    // from the file or the log.
    BidHistoryRegistry later{BidHistoryStore(folder / "bid-history")};
    auto deps = dependencies();
    deps.bidHistory = later.history(key.adamId);
    AppSession again(key, client(), nullptr, std::move(deps));
    // The entry is now both in the file and in the log. A second import would make two of it.
    EXPECT_EQ(again.bids()->history().entries.size(), 1u);
    again.bids()->flush();
    EXPECT_EQ(onDisk().entries.size(), 1u);
    EXPECT_TRUE(defaults->value("bidChanges.v1." + key.adamId));
}

TEST_F(SessionBidsTest, LegacyLogWithoutIsTestIsIgnored) {
    defaults->set("bidChanges.v1." + key.adamId, legacyLog(false));
    EXPECT_TRUE(session().bids()->history().entries.empty());
}

TEST_F(SessionBidsTest, TestEntriesStayInMemoryAndCountAsPending) {
    AppSession& s = session();
    // Two results go in and one entry comes out: the one built with false is not recorded.
    s.bids()->record({bidResult(1), bidResult(2, {"US"}, false)}, true);
    ASSERT_EQ(s.bids()->history().entries.size(), 1u);
    EXPECT_TRUE(s.bids()->history().entries[0].isTest);
    EXPECT_TRUE(s.keywordRows()->keepPendingRow(sessionStatus(1, "alpha", RankVerdict::leading())));
    s.bids()->flush();
    // Any write still under way gets its time first, so an empty file means that the test entry
    // was left out and not merely late.
    settle();
    EXPECT_TRUE(onDisk().entries.empty());
    EXPECT_EQ(s.bids()->history().entries.size(), 1u);
}

TEST_F(SessionBidsTest, PendingOnlyAfterTheReportsLastDay) {
    AppSession& s = session();
    s.rank()->setResult(
        checkResult({sessionStatus(1, "a", RankVerdict::leading()), sessionStatus(2, "b", RankVerdict::leading())},
                    "2025-06-03", "2025-06-09"));
    // Fifteen hours into 2025-06-09, the report's last day, so the report covers this change and
    // keyword 1 is not pending. The next change falls on 2025-06-10, after the report, and keeps
    // keyword 2.
    clock.set(*Days::parse("2025-06-09") + std::chrono::hours(15));
    s.bids()->record({bidResult(1)}, false);
    clock.set(*Days::parse("2025-06-10") + std::chrono::hours(1));
    s.bids()->record({bidResult(2)}, false);
    EXPECT_EQ(s.keywordRows()->reportEnd(), "2025-06-09");
    EXPECT_FALSE(s.keywordRows()->keepPendingRow(sessionStatus(1, "a", RankVerdict::leading())));
    EXPECT_TRUE(s.keywordRows()->keepPendingRow(sessionStatus(2, "b", RankVerdict::leading())));
}

TEST_F(SessionBidsTest, WithoutAResultTheReportEndsYesterday) {
    AppSession& s = session();
    // With no result to give a last day, the day before the clock's is used, so a change recorded
    // now falls after it and is pending.
    EXPECT_EQ(s.keywordRows()->reportEnd(), "2025-06-09");
    s.bids()->record({bidResult(1)}, false);
    EXPECT_TRUE(s.keywordRows()->keepPendingRow(sessionStatus(1, "a", RankVerdict::leading())));
}

TEST_F(SessionBidsTest, PendingChangesKeepLeadingRowsInTheirCountry) {
    AppSession& s = session();
    s.rank()->setResult(checkResult(
        {sessionStatus(1, "a", RankVerdict::leading(), "US"), sessionStatus(1, "a", RankVerdict::leading(), "DE"),
         sessionStatus(2, "b", RankVerdict::leading(), "US"), sessionStatus(2, "b", RankVerdict::leading(), "DE")},
        "2025-06-03", "2025-06-09"));
    // All four rows are leading, so only a pending change keeps them listed. Keyword 1 was changed
    // in US alone, which leaves its DE row out.
    s.bids()->record({bidResult(1, {"US"}), bidResult(2, {"US", "DE"})}, false);
    std::vector<std::string> ids;
    for (const auto& row : s.keywordRows()->rows()) ids.push_back(row.id());
    // Keyword 2's change named no single country, so it applies to both.
    EXPECT_EQ(ids, (std::vector<std::string>{"1|US", "2|US", "2|DE"}));
}

TEST_F(SessionBidsTest, TwoSessionsOfOneAppKeepBothChanges) {
    // The two keys differ in their first value but name the same app, so both sessions work on one
    // history.
    AppSession& first = makeSession(AppKey{7, key.adamId});
    AppSession& second = makeSession(AppKey{8, key.adamId});
    first.bids()->record({bidResult(1)}, false);
    second.bids()->record({bidResult(2)}, false);
    first.bids()->flush();
    second.bids()->flush();
    // Each session must see the other's change as well as its own, and that arrives only after a
    // while.
    ASSERT_TRUE(waitFor(
        [&] { return first.bids()->history().entries.size() == 2 && second.bids()->history().entries.size() == 2; }));
    EXPECT_EQ(onDisk().entries.size(), 2u);
}

TEST_F(SessionBidsTest, StampsGoToTheNewestRealEntryAndTheFile) {
    AppSession& s = session();
    s.bids()->record({bidResult(1)}, false);
    s.bids()->noteAppleStamps({{1, "2025-06-10T12:00:01Z"}}, {1});
    EXPECT_EQ(s.bids()->history().entries.back().appleStamp, "2025-06-10T12:00:01Z");
    s.bids()->flush();
    // The stamp is set on an entry recorded earlier, so the file has to be written again for it to
    // show there.
    EXPECT_EQ(onDisk().entries.back().appleStamp, "2025-06-10T12:00:01Z");
}

TEST_F(SessionBidsTest, VerifiedAndTestBidsReplaceShownBids) {
    AppSession& s = session();
    // Without a result there is no status to put the bid on, so the keyword is not marked either.
    s.applyTestBids({{1, Money("9.00", "USD")}});
    EXPECT_TRUE(s.bids()->testBidIds().empty());  // nothing shown yet

    auto inherited = sessionStatus(1, "a", RankVerdict::behind(2));
    inherited.bidInherited = true;
    s.rank()->setResult(checkResult({inherited, sessionStatus(1, "a", RankVerdict::behind(2), "DE"),
                                     sessionStatus(2, "b", RankVerdict::behind(2))}));
    SignalLog results(s.rank(), &RankRefresh::resultChanged);
    // Empty input is treated differently by the two calls: no verified bids leave the result
    // untouched, while an empty set of test bids still tells of a result once.
    s.applyVerifiedBids({});
    EXPECT_EQ(results.count(), 0);
    s.applyTestBids({});
    EXPECT_EQ(results.count(), 1);

    s.applyTestBids({{1, Money("1.50", "USD")}});
    EXPECT_EQ(s.bids()->testBidIds(), (std::set<std::int64_t>{1}));
    // The bid goes by keyword, not by country, so both rows of keyword 1 get 1.50. The inherited
    // mark goes too, as the keyword now has a bid of its own.
    for (const auto& status : s.rank()->result()->statuses) {
        if (status.keywordId != 1) continue;
        EXPECT_EQ(status.currentBid, Money("1.50", "USD"));
        EXPECT_FALSE(status.bidInherited);
    }
    // A verified bid takes over from the test bid: 1.50 becomes 1.40 and the keyword loses its
    // test mark.
    s.applyVerifiedBids({{1, Money("1.40", "USD")}});
    EXPECT_TRUE(s.bids()->testBidIds().empty());
    EXPECT_EQ(s.rank()->result()->statuses[0].currentBid, Money("1.40", "USD"));
}

TEST_F(SessionBidsTest, SuccessfulRefreshDropsTestBidsAndTestEntries) {
    AppSession& s = session();
    s.rank()->setResult(checkResult({sessionStatus(1, "a", RankVerdict::behind(2))}));
    s.applyTestBids({{1, Money("1.50", "USD")}});
    // The campaign tables hold test bids of their own, which applying them to the session does not
    // fill here, so the bid is added to both.
    s.campaigns()->testBids()->add({{1, Money("1.50", "USD")}});
    s.bids()->record({bidResult(1)}, true);
    s.bids()->record({bidResult(3)}, false);
    // Attached after the bid was added, so a count of 0 means the refresh left the campaign tables
    // alone.
    SignalLog campaignTestBids(s.campaigns()->testBids(), &CampaignsTestBids::testBidsChanged);
    auto done = std::make_shared<bool>(false);
    s.rank()->refresh(true, true, false, false, [done] { *done = true; });
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1; }));
    service->completeCheck(0, checkResult({sessionStatus(1, "a", RankVerdict::behind(2))}));
    ASSERT_TRUE(waitFor([&] { return *done; }));
    EXPECT_TRUE(s.bids()->testBidIds().empty());
    EXPECT_EQ(s.campaigns()->testBids()->bids().count(1), 1u)
        << "the campaign tables keep theirs until their own refresh";
    EXPECT_EQ(campaignTestBids.count(), 0);
    // Of the two entries only the real one for keyword 3 is left; the test entry for keyword 1
    // went with the refresh.
    ASSERT_EQ(s.bids()->history().entries.size(), 1u);
    EXPECT_EQ(s.bids()->history().entries[0].keywordId, 3);
}

}  // namespace
}  // namespace zentor::test
