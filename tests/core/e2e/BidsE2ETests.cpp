#include "ZentorCore/bids/AdsBidUpdater.h"
#include "ZentorCore/bids/BidApplier.h"
#include "ZentorCore/bids/BidEdit.h"
#include "ZentorCore/bids/BidVerification.h"
#include "ZentorCore/bids/SharedBidHistory.h"
#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/platform/NumberText.h"
#include "helpers/ScopedICULocale.h"
#include "helpers/TempDir.h"
#include "tests/core/e2e/E2ESupport.h"
#include "tools/ads-sim/SimAccount.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>

namespace zentor::e2e {
namespace {

class BidsE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() { curlGlobalInit(); }

    ScopedICULocale locale_{"en_US"};
};

// What Apple holds after a change, read as the bid sheets read it back: every keyword of each
// campaign that holds a changed keyword, one campaign at a time in ascending id order.
struct BidsReadBack {
    std::map<std::int64_t, Money> fresh;  // own bids only
    std::set<std::int64_t> seen;
    std::map<std::int64_t, std::string> stamps;
};

BidsReadBack bidsReadBack(const AdsAPIClient& client, const std::vector<BidChange>& changes) {
    std::set<std::int64_t> campaignIds;
    for (const BidChange& change : changes) {
        if (change.campaignId) campaignIds.insert(*change.campaignId);
    }
    BidsReadBack read;
    for (std::int64_t campaignId : campaignIds) {
        for (const Keyword& keyword : client.keywords(campaignId)) {
            read.seen.insert(keyword.id);
            if (keyword.bid) read.fresh[keyword.id] = *keyword.bid;
            if (keyword.modificationTime) read.stamps[keyword.id] = *keyword.modificationTime;
        }
    }
    return read;
}

std::map<std::int64_t, std::string> bidsFailureMessages(const std::vector<BidChangeResult>& results) {
    std::map<std::int64_t, std::string> messages;
    for (const BidChangeResult& result : results) {
        if (!result.success && result.errorMessage) messages[result.change.keywordId] = *result.errorMessage;
    }
    return messages;
}

// The enabled keywords with an own bid of the first campaign of the account's first app that
// has at least `count` of them, as the change-bid sheet receives them.
std::vector<BidTarget> bidsTargets(SimInstance& sim, const AdsAPIClient& client, std::size_t count) {
    for (const sim::SimCampaign& campaign : sim.account().campaigns) {
        if (campaign.orgId != sim.org() || campaign.deleted) continue;
        std::vector<BidTarget> targets;
        for (const Keyword& keyword : client.keywords(campaign.id)) {
            if (!keyword.bid || keyword.deleted.value_or(false) || keyword.status != "ENABLED") continue;
            BidTarget target;
            target.keywordId = keyword.id;
            target.text = keyword.text;
            target.matchType = keyword.matchType;
            target.campaignId = campaign.id;
            target.adGroupId = keyword.adGroupId;
            target.current = keyword.bid;
            targets.push_back(std::move(target));
            if (targets.size() == count) return targets;
        }
    }
    return {};
}

// A keyword removed in Apple Ads after the app read it: Apple still lists it, but refuses
// any change to it.
void bidsDeleteElsewhere(SimInstance& sim, std::int64_t keywordId) {
    std::unique_lock lock(sim.server->dataMutex());
    sim.server->account().keyword(keywordId)->deleted = true;
}

std::string bidsMoney(const Money& money) { return formatMoney(money.value(), money.currency); }

TEST_F(BidsE2E, ChangesAreAppliedReadBackAndRecordedWithApplesVerdict) {
    SimInstance sim(121);
    LiveStack stack(sim);
    const std::vector<BidTarget> targets = bidsTargets(sim, *stack.client, 3);
    ASSERT_EQ(targets.size(), 3u);
    const std::vector<BidChange> changes =
        BidEdit::plan(targets, BidEditMode::amount, *Decimal::parse("0.25")).changes();
    ASSERT_EQ(changes.size(), 3u);
    const std::int64_t refusedId = changes[2].keywordId;
    bidsDeleteElsewhere(sim, refusedId);

    AdsBidUpdater updater(*stack.client);
    const std::vector<BidChangeResult> results = BidApplier::apply(changes, updater, false);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].success);
    EXPECT_TRUE(results[1].success);
    EXPECT_FALSE(results[2].success);
    EXPECT_FALSE(results[2].unknown);
    EXPECT_EQ(results[2].errorMessage, "Keyword " + formatInt(refusedId) + " not found");

    const BidsReadBack read = bidsReadBack(*stack.client, changes);
    const auto verdicts = BidVerification::verdicts(changes, read.fresh, read.seen, bidsFailureMessages(results));
    ASSERT_EQ(verdicts.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(changes[i].text);
        const BidVerdict& verdict = verdicts.at(changes[i].keywordId);
        EXPECT_TRUE(verdict.matches());
        EXPECT_EQ(verdict.text(), "Changed to " + bidsMoney(changes[i].newBid));
        EXPECT_EQ(verdict.verification(), EntryVerification::verified);
    }
    const BidVerdict& refused = verdicts.at(refusedId);
    EXPECT_FALSE(refused.matches());
    EXPECT_EQ(refused.actual, changes[2].oldBid);  // Apple still lists it with the old bid
    EXPECT_EQ(refused.text(), "Apple still shows " + bidsMoney(changes[2].oldBid) + ": " + *results[2].errorMessage);
    EXPECT_EQ(refused.verification(), EntryVerification::different);

    // The session records the accepted changes with Apple's verdicts and stamps; the file
    // read back holds exactly those two.
    TempDir folder;
    const std::string appId = sim.app().adamId;
    const TimePoint now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::set<std::int64_t> writtenIds;
    for (const BidChangeResult& result : results) {
        if (result.success) writtenIds.insert(result.change.keywordId);
    }
    {
        SharedBidHistory history(BidHistoryStore(folder.path()), appId);
        history.record(results, now, Days::string(now), false, BidVerification::entryVerifications(verdicts));
        history.noteAppleStamps(read.stamps, writtenIds);
    }
    const BidHistoryLoad loaded = BidHistoryStore(folder.path()).load(appId);
    EXPECT_FALSE(loaded.warning.has_value());
    ASSERT_EQ(loaded.history.entries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(changes[i].text);
        const auto latest = loaded.history.latest(changes[i].keywordId, std::nullopt);
        ASSERT_TRUE(latest.has_value());
        EXPECT_EQ(latest->newBid, changes[i].newBid);
        EXPECT_EQ(latest->oldBid, changes[i].oldBid);
        EXPECT_EQ(latest->verification, EntryVerification::verified);
        EXPECT_EQ(latest->appleStamp, read.stamps.at(changes[i].keywordId));
    }
    EXPECT_TRUE(loaded.history.changes(refusedId, std::nullopt).empty());
}

TEST_F(BidsE2E, ABidChangedAgainBeforeTheReadBackIsKeptButNotCountedAsApplied) {
    SimInstance sim(122);
    LiveStack stack(sim);
    const std::vector<BidTarget> targets = bidsTargets(sim, *stack.client, 1);
    ASSERT_EQ(targets.size(), 1u);
    const std::vector<BidChange> changes =
        BidEdit::plan(targets, BidEditMode::setTo, *Decimal::parse("2.40")).changes();
    ASSERT_EQ(changes.size(), 1u);
    const std::int64_t keywordId = changes[0].keywordId;

    AdsBidUpdater updater(*stack.client);
    const auto results = BidApplier::apply(changes, updater, false);
    ASSERT_TRUE(results.at(0).success);
    // Someone else sets another bid in Apple Ads before the app reads it back.
    const Money elsewhere("1.75", changes[0].newBid.currency);
    ASSERT_TRUE(stack.client->bulkUpdateKeywordBids({{keywordId, elsewhere}}, 100).at(0).success);

    const BidsReadBack read = bidsReadBack(*stack.client, changes);
    const auto verdicts = BidVerification::verdicts(changes, read.fresh, read.seen, bidsFailureMessages(results));
    EXPECT_EQ(verdicts.at(keywordId).text(), "Apple still shows " + bidsMoney(elsewhere));

    BidHistory history;
    history.record(results, std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()), "2026-04-01",
                   false, BidVerification::entryVerifications(verdicts));
    ASSERT_EQ(history.changes(keywordId, std::nullopt).size(), 1u);
    EXPECT_EQ(history.changes(keywordId, std::nullopt)[0].verification, EntryVerification::different);
    EXPECT_FALSE(history.latest(keywordId, std::nullopt).has_value());
    EXPECT_FALSE(history.pending(keywordId, "2026-03-31").has_value());
}

TEST_F(BidsE2E, TestModeSendsNothing) {
    SimInstance sim(123);
    LiveStack stack(sim);
    const std::vector<BidTarget> targets = bidsTargets(sim, *stack.client, 3);
    ASSERT_EQ(targets.size(), 3u);
    const auto changes = BidEdit::plan(targets, BidEditMode::percent, *Decimal::parse("10")).changes();
    ASSERT_EQ(changes.size(), 3u);
    const std::int64_t requestsBefore = sim.server->requestCount();

    AdsBidUpdater updater(*stack.client);
    const auto results = BidApplier::apply(changes, updater, true);
    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results) EXPECT_TRUE(result.success);
    EXPECT_EQ(sim.server->requestCount(), requestsBefore);

    // Apple still holds the bids the app read.
    const BidsReadBack read = bidsReadBack(*stack.client, changes);
    for (const BidChange& change : changes) EXPECT_EQ(read.fresh.at(change.keywordId), change.oldBid);
}

}  // namespace
}  // namespace zentor::e2e
