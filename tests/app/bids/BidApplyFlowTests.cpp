#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/session/BidApplyFlow.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "tests/app/session/SessionFixture.h"
#include "tests/helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace zentor::test {
namespace {

BidChange flowChange(std::int64_t keywordId, const char* newBid) {
    BidChange change;
    change.keywordId = keywordId;
    change.text = "keyword " + std::to_string(keywordId);
    change.matchType = "EXACT";
    change.campaignId = 100;
    change.countries = {"US"};
    change.oldBid = Money("1.00", "USD");
    change.newBid = Money(newBid, "USD");
    change.reason = "Changed by hand";
    return change;
}

class BidApplyFlowTest : public SessionFixture {
protected:
    // A session whose client reaches only `transport`: with nothing scripted every request
    // fails, so a live apply throws and every read-back fails.
    AppSession& scriptedSession() {
        AdsAPIClient scripted(transport, std::make_shared<FakeTokenProvider>(), 7, "http://127.0.0.1:1/v1",
                              [](double, std::stop_token) {});
        sessions.push_back(std::make_unique<AppSession>(key, scripted, nullptr, dependencies()));
        AppSession& s = *sessions.back();
        s.rank()->setResult(checkResult({sessionStatus(1, "keyword 1", RankVerdict::behind(3)),
                                         sessionStatus(2, "keyword 2", RankVerdict::behind(3))}));
        return s;
    }

    // Counts the history's updates, each of which writes the file once.
    int historyWrites() const { return writes->load(); }
    void countHistoryWrites() {
        histories.history(key.adamId)->addListener([counter = writes](const BidHistory&) { ++*counter; });
    }

    BidHistory onDisk() { return BidHistoryStore(folder / "bid-history").load(key.adamId).history; }

    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::shared_ptr<std::atomic<int>> writes = std::make_shared<std::atomic<int>>(0);
};

TEST_F(BidApplyFlowTest, VerifiedChangesAndStampsAreOneHistoryWrite) {
    AppSession& s = session();
    countHistoryWrites();
    const BidChangeResult one{flowChange(1, "1.10"), true, std::nullopt, false};
    const BidChangeResult two{flowChange(2, "1.20"), true, std::nullopt, false};
    s.bids()->recordVerified({one, two}, {{1, EntryVerification::verified}, {2, EntryVerification::different}},
                             {{1, "2025-06-10T12:00:01.000"}, {2, "2025-06-10T12:00:02.000"}}, {1});
    s.bids()->flush();
    EXPECT_EQ(historyWrites(), 1);
    const BidHistory disk = onDisk();
    ASSERT_EQ(disk.entries.size(), 2u);
    for (const BidHistoryEntry& entry : disk.entries) {
        SCOPED_TRACE(entry.keywordId);
        EXPECT_FALSE(entry.isTest);
        if (entry.keywordId == 1) {
            EXPECT_EQ(entry.verification, EntryVerification::verified);
            EXPECT_EQ(entry.appleStamp, "2025-06-10T12:00:01.000");
        } else {
            EXPECT_EQ(entry.verification, EntryVerification::different);
            EXPECT_FALSE(entry.appleStamp) << "only the written ids take a stamp";
        }
    }
    EXPECT_EQ(s.bids()->history(), disk);
}

TEST_F(BidApplyFlowTest, TestModeShowsTestBidsRecordsTestEntriesSendsNothingAndKeepsThemWithoutARefresh) {
    // A refresh drops test entries, so no sheet refreshes after a test-mode apply: the marks
    // and notes of the changes just made stay until the user's next refresh.
    AppSession& s = scriptedSession();
    const std::size_t checksBefore = service->checkCount();
    QPointer<BidApplyFlow> flow = BidApplyFlow::start(&s, {flowChange(1, "1.10"), flowChange(1, "1.30")}, {true});
    bool finished = false;
    QObject::connect(flow, &BidApplyFlow::finished, [&] { finished = true; });
    ASSERT_TRUE(waitFor([&] { return finished; }));
    settle();
    EXPECT_EQ(transport->requestCount(), 0u);
    EXPECT_EQ(service->checkCount(), checksBefore) << "no refresh in test mode";
    ASSERT_EQ(s.bids()->history().entries.size(), 2u);
    EXPECT_TRUE(s.bids()->history().entries[0].isTest);
    EXPECT_TRUE(s.bids()->history().entries[1].isTest);
    // The later change of a keyword wins, in the campaigns model and the session.
    EXPECT_EQ(s.campaigns()->testBids()->bids(), (std::map<std::int64_t, Money>{{1, Money("1.30", "USD")}}));
    EXPECT_EQ(s.bids()->testBidIds(), (std::set<std::int64_t>{1}));
    EXPECT_EQ(s.rank()->result()->statuses[0].currentBid, Money("1.30", "USD"));
    EXPECT_TRUE(flow.isNull()) << "a finished flow lets go of itself";

    // The user's next refresh is what drops them.
    s.rank()->refresh(true, true, false, false, [] {});
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == checksBefore + 1; }));
    service->completeCheck(checksBefore, checkResult({sessionStatus(1, "keyword 1", RankVerdict::behind(3))}));
    ASSERT_TRUE(waitFor([&] { return s.bids()->history().entries.empty(); }));
}

TEST_F(BidApplyFlowTest, ATestApplyThatTestModeEndedUnderLeavesNoTestAmount) {
    AppSession& s = scriptedSession();
    QPointer<BidApplyFlow> flow = BidApplyFlow::start(&s, {flowChange(1, "1.30")}, {true});
    bool finished = false;
    QObject::connect(flow, &BidApplyFlow::finished, [&] { finished = true; });
    // Before the results come back.
    s.leaveTestMode();
    ASSERT_TRUE(waitFor([&] { return finished; }));
    settle();
    EXPECT_TRUE(s.campaigns()->testBids()->bids().empty());
    EXPECT_TRUE(s.bids()->testBidIds().empty());
    EXPECT_FALSE(s.rank()->result()->statuses[0].currentBid) << "Apple's bid, which is none";
    EXPECT_TRUE(s.bids()->history().entries.empty()) << "no test entry outlives test mode";
}

TEST_F(BidApplyFlowTest, ThrownLiveApplyFailsEveryChangeAndStillReadsBackAndRefreshes) {
    AppSession& s = scriptedSession();
    countHistoryWrites();
    QPointer<BidApplyFlow> flow =
        BidApplyFlow::start(&s, {flowChange(1, "1.10"), flowChange(2, "1.20")}, BidApplyFlow::Options{});
    bool verdicts = false;
    bool finished = false;
    QObject::connect(flow, &BidApplyFlow::verdictsReady, [&] { verdicts = true; });
    QObject::connect(flow, &BidApplyFlow::finished, [&] { finished = true; });
    ASSERT_TRUE(waitFor([&] { return verdicts; }));
    ASSERT_TRUE(flow->failure());
    ASSERT_EQ(flow->results()->size(), 2u);
    for (const BidChangeResult& result : *flow->results()) {
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.unknown);
        EXPECT_EQ(result.errorMessage, flow->failure());
    }
    // The read of campaign 100 failed too: every verdict says so, and the changes are kept
    // as unknown, one history write for all of them.
    EXPECT_TRUE(flow->verdicts().at(1).readFailed);
    EXPECT_TRUE(flow->verdicts().at(2).readFailed);
    EXPECT_FALSE(finished) << "the refresh is still to come";
    ASSERT_TRUE(waitFor([&] { return service->checkCount() == 1; }));
    s.bids()->flush();
    EXPECT_EQ(historyWrites(), 1);
    ASSERT_EQ(onDisk().entries.size(), 2u);
    for (const BidHistoryEntry& entry : onDisk().entries) EXPECT_EQ(entry.verification, EntryVerification::unknown);

    service->completeCheck(0, checkResult({sessionStatus(1, "keyword 1", RankVerdict::behind(3))}));
    ASSERT_TRUE(waitFor([&] { return finished; }));
}

}  // namespace
}  // namespace zentor::test
