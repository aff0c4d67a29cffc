/*
 * Runs a session over a fake drill loader and a rank service answered by hand, and checks where a
 * test-mode bid shows and where a live one is kept. Helper steps start one operation, answer the
 * fakes and block until it has ended, so that steps can be chained. The first test compares the
 * table rows with the saved cache entry after each step; the second makes a live change and reads
 * it back through a new session. The loader, clock and cache folder belong to the fixture and
 * outlive a session.
 */
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/session/BidTruth.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBidSink.h"
#include "Zentor/session/SessionBids.h"
#include "app/campaigns/model/CampaignsFixture.h"
#include "app/campaigns/model/FakeDrillLoader.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

// The bids of a session's campaign tables while rank checks, campaign loads, "Load the rest"
// and restores come and go. Summer (keyword 100) is active; winter (keyword 200) comes only
// with "Load the rest". Both keywords' own bid is 1.00.
class SessionCampaignBidsTest : public SessionFixture {
protected:
    // Must be set before the first session() call, because dependencies() hands the loader over
    // when the session is made.
    SessionCampaignBidsTest() { campaignsLoader = loader; }

    // Looks the model up anew on each call, so after sessions.clear() it belongs to a fresh
    // session. Don't hold the reference across a clear.
    CampaignsModel& campaigns() { return *session().campaigns(); }

    // The range comes from the current key and the clock, so the answer fits the range on screen.
    // Only summer is listed as active, which leaves winter for loadTheRest().
    DrillOverview overview() {
        DrillOverview answer;
        answer.campaigns = {summer, winter};
        answer.range = campaigns().range()->currentKey().range(clock.now());
        answer.reportOK = true;
        answer.activeIds = {summer.id};
        return answer;
    }

    static void answer(FakeDrillLoader::ChildrenCall& call) {
        for (const Campaign& campaign : call.campaigns) call.onEvent(CampaignsFixture::loaded(campaign));
        call.finished();
    }

    // The campaigns area's refresh, answered by Apple Ads, up to its saved tree.
    void refreshCampaigns(bool force) {
        // Both counts are taken before the refresh starts, so the waits below react to this
        // refresh's calls and not to earlier ones the loader still lists.
        const std::size_t overviews = loader->overviews.size();
        const std::size_t loads = loader->childLoads.size();
        bool done = false;
        campaigns().range()->refresh(force, false, [&] { done = true; });
        ASSERT_TRUE(waitFor([&] { return loader->overviews.size() > overviews; }));
        loader->overviews.back().done(overview());
        ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() > loads; }));
        answer(loader->childLoads.back());
        ASSERT_TRUE(waitFor([&] { return done; }));
        // The cache is written apart from the callback; without this wait saved() or restore()
        // could read the folder too early.
        campaigns().tree()->cache().waitForWrites();
    }

    // The campaigns area's forced refresh, whose overview Apple Ads does not answer.
    void failCampaignsRefresh() {
        const std::size_t overviews = loader->overviews.size();
        bool done = false;
        campaigns().range()->refresh(true, false, [&] { done = true; });
        // Checked without waiting: a forced refresh is expected to have asked the loader by the
        // time it returns.
        ASSERT_EQ(loader->overviews.size(), overviews + 1);
        loader->overviews.back().failed(std::make_exception_ptr(Error("Timed out")));
        ASSERT_TRUE(waitFor([&] { return done; }));
    }

    // A bid change in test mode, as the bid sheets hand it on.
    void setTestBid() {
        // Two records take the same bid: the campaigns' own test bids and the session's marks for
        // the rank screens. A rank check clears the second, while the first has to survive it.
        const std::map<std::int64_t, Money> bids{{100, testAmount}};
        campaigns().testBids()->add(bids);
        session().applyTestBids(bids);
    }

    // A successful rank check of the app.
    void checkRanks() {
        // The count before the refresh is also the index of the call it will make, as the service
        // appends each check to its list.
        const std::size_t index = service->checkCount();
        bool done = false;
        session().rank()->refresh(true, true, false, false, [&] { done = true; });
        ASSERT_TRUE(waitFor([&] { return service->checkCount() > index; }));
        service->completeCheck(index, checkResult({sessionStatus(100, "summer", RankVerdict::behind(2))}));
        ASSERT_TRUE(waitFor([&] { return done; }));
    }

    // "Load the rest", with the overview it needs first behind a restored tree.
    void loadTheRest() {
        const std::size_t overviews = loader->overviews.size();
        const std::size_t loads = loader->childLoads.size();
        campaigns().tree()->loadAll();
        // Answered only if loadAll() asked for an overview, which it does behind a restored tree.
        // With a freshly loaded tree it goes straight to the children.
        if (loader->overviews.size() > overviews) loader->overviews.back().done(overview());
        ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() > loads; }));
        answer(loader->childLoads.back());
        ASSERT_TRUE(waitFor([&] { return !campaigns().tree()->status()->loadingAll(); }));
        campaigns().tree()->cache().waitForWrites();
    }

    // Needs an entry saved under the current key. If the callback reports false, `found` stays
    // false and the wait fails the step.
    void restore() {
        bool found = false;
        campaigns().tree()->restoreFromCache(campaigns().range()->currentKey(), [&](bool f) { found = f; });
        ASSERT_TRUE(waitFor([&] { return found; }));
    }

    // Opens a second DrillCache on the session's folder, so it sees what was saved and not what
    // the model holds in memory. 7 is the account of the fixture's key; `this->` is needed because
    // the local `key` hides that member.
    std::optional<DrillCacheEntry> saved() {
        const CampaignsTree::Key key = campaigns().range()->currentKey();
        return DrillCache(folder / "cache").load(DrillCacheKey(7, this->key.adamId, key.start, key.end), clock.now());
    }

    std::vector<DrillRow> keywordRows(CampaignsModel& model, std::int64_t campaignId) {
        return OrderedDrillRows(model.rows()->keywordRows(campaignId, std::nullopt, "", {}, nullptr)).inOrder();
    }

    // A row shows the test amount exactly when it carries the test mark, and the cache holds
    // no test amount.
    void expectTestBidsKeptApart(const std::string& step) {
        SCOPED_TRACE("after " + step);
        for (std::int64_t campaignId : {summer.id, winter.id}) {
            for (const DrillRow& row : keywordRows(campaigns(), campaignId)) {
                // Compares both ways: 1.50 with the mark and 1.00 without it pass, while an
                // unmarked 1.50 or a marked 1.00 fails. A campaign with no rows yet adds no check.
                EXPECT_EQ(row.bidIsTest, row.bid == testAmount) << "keyword " << row.entityId;
            }
        }
        const std::optional<DrillCacheEntry> entry = saved();
        // Without an entry the loops below would have nothing to compare and the step would pass
        // unproven.
        ASSERT_TRUE(entry);
        for (const CampaignNode& campaign : entry->campaigns) {
            for (const AdGroupNode& adGroup : campaign.adGroups) {
                for (const KeywordNode& keyword : adGroup.keywords) {
                    EXPECT_EQ(keyword.bid, Money("1.00", "USD")) << "keyword " << keyword.id << " in the cache";
                }
            }
        }
    }

    // Has to differ from the keywords' own 1.00, since the checks tell a test bid from a real one
    // by its amount.
    const Money testAmount{"1.50", "USD"};
    std::shared_ptr<FakeDrillLoader> loader = std::make_shared<FakeDrillLoader>();
};

TEST_F(SessionCampaignBidsTest, TestBidsKeepTheirMarkAndNeverReachTheCacheInAnyOrder) {
    using Step = std::pair<const char*, std::function<void()>>;
    // The steps capture the fixture and not a session, so the same step works on the new session
    // of each case.
    const Step testBid{"a test bid", [this] { setTestBid(); }};
    const Step rankCheck{"a rank check", [this] { checkRanks(); }};
    const Step rest{"Load the rest", [this] { loadTheRest(); }};
    const Step restoring{"a restore", [this] { restore(); }};
    const Step reload{"the campaigns' refresh", [this] { refreshCampaigns(true); }};
    const Step failedReload{"a failed campaigns' refresh", [this] { failCampaignsRefresh(); }};
    struct Case {
        const char* label;
        std::vector<Step> steps;
        bool testBidShownAtEnd;
    };
    // A test bid outlasts rank checks and "Load the rest", but ends with a later restore or
    // campaigns' refresh, even a failed one. In the third case 1.50 survives the first rank check,
    // the refresh brings back 1.00, and the second rank check must not revive 1.50.
    const Case cases[] = {
        {"rank check, then Load the rest", {testBid, rankCheck, rest}, true},
        {"Load the rest, rank check, restore", {testBid, rest, rankCheck, restoring}, false},
        {"rank check, campaigns' refresh, rank check", {testBid, rankCheck, reload, rankCheck}, false},
        {"restore, test bid, rank check, Load the rest", {restoring, testBid, rankCheck, rest}, true},
        {"test bid after the campaigns' refresh, then a rank check", {reload, testBid, rankCheck}, true},
        {"failed campaigns' refresh, rank check, Load the rest", {testBid, failedReload, rankCheck, rest}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from nothing. The session goes first and its pool work is drained
        // before the folder is removed, so that no leftover task can write into it again; the
        // loader's lists are emptied because all cases share it.
        sessions.clear();
        settle();
        loader->overviews.clear();
        loader->childLoads.clear();
        std::filesystem::remove_all(folder / "cache");
        session().rank()->setResult(checkResult({sessionStatus(100, "summer", RankVerdict::behind(2))}));
        // Also saves the cache entry that the restore steps and the check after each step rely on.
        refreshCampaigns(false);
        for (const Step& step : c.steps) {
            step.second();
            expectTestBidsKeptApart(step.first);
        }
        const std::vector<DrillRow> rows = keywordRows(campaigns(), summer.id);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].bid, c.testBidShownAtEnd ? testAmount : Money("1.00", "USD"));
        // The campaigns' record must agree with the table: a leftover entry could put 1.50 back on
        // a later load.
        EXPECT_EQ(campaigns().testBids()->bids().count(100), c.testBidShownAtEnd ? 1u : 0u);
        // Holds for each case because each has a rank check after its test bid.
        EXPECT_TRUE(session().bids()->testBidIds().empty()) << "the rank check cleared the rank screens' marks";
    }
}

// The keyword carries a test bid of 1.50 when the live change from 1.00 to 1.40 arrives, so the
// test also shows that the live bid replaces the test bid.
TEST_F(SessionCampaignBidsTest, ALiveChangeIsSavedForTheNextStart) {
    session().rank()->setResult(checkResult({sessionStatus(100, "summer", RankVerdict::behind(2))}));
    refreshCampaigns(false);
    setTestBid();

    // Apple took the new bid; the read-back writes it into the campaigns.
    BidChange change;
    change.keywordId = 100;
    change.campaignId = summer.id;
    change.text = "keyword 1";
    change.matchType = "EXACT";
    change.oldBid = Money("1.00", "USD");
    change.newBid = Money("1.40", "USD");
    BidChangeResult result;
    result.change = change;
    result.success = true;
    BidTruth::ReadBack read;
    // The read-back found keyword 100 and read 1.40 for it, which confirms the change.
    read.seen = {100};
    read.fresh = {{100, change.newBid}};
    SessionBidSink sink(&session());
    BidTruth::finish({change}, {result}, read, sink);
    // The session is dropped below, so the write has to be finished first.
    campaigns().tree()->cache().waitForWrites();
    EXPECT_TRUE(campaigns().testBids()->bids().empty());

    // A restart: a new session, and with it a new campaigns model, over the same folders.
    sessions.clear();
    settle();
    // No loader call is answered after the restart, so the row can only come from the cache. 1.00
    // here would mean the change was not saved, 1.50 that the test amount was.
    restore();
    const std::vector<DrillRow> rows = keywordRows(campaigns(), summer.id);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].bid, Money("1.40", "USD")) << "the bid Apple holds now";
    EXPECT_FALSE(rows[0].bidIsTest);
}

}  // namespace
}  // namespace zentor::test
