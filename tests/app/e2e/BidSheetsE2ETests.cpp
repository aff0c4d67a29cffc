#include <QApplication>

#include "Zentor/bids/ChangeBidSheet.h"
#include "Zentor/bids/RaiseBidsSheet.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/rowmenu/DrillRowMenu.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SheetRequests.h"
#include "app/helpers/QtWait.h"
#include "core/e2e/E2ESupport.h"
#include "helpers/ScopedICULocale.h"
#include "tests/app/notes/LoadedNotes.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

// Both bid sheets against the simulator in this process, behind the real token provider,
// libcurl transport and API client; the session runs the real rank check over them.
class BidSheetsE2ETest : public SessionFixture {
protected:
    static void SetUpTestSuite() { curlGlobalInit(); }

    BidSheetsE2ETest()
        : sim(20260401, [this](sim::SimOptions& options) { options.logPath = (folder / "requests.log").string(); }),
          stack(sim) {
        clock.set(e2e::checkDay);
        auto deps = dependencies();
        deps.service = RankCheckService::live();
        appKey = AppKey{sim.org(), sim.app().adamId};
        deps.bidHistory = histories.history(appKey.adamId);
        sessions.push_back(std::make_unique<AppSession>(appKey, *stack.client, nullptr, std::move(deps)));
        bool loaded = false;
        sessions.back()->rank()->refresh(true, true, false, false, [&loaded] { loaded = true; });
        EXPECT_TRUE(waitFor([&] { return loaded; }, 60000));
    }
    ~BidSheetsE2ETest() override {
        sessions.front()->bids()->flush();
        settle();
    }

    AppSession& live() { return *sessions.front(); }

    // The shown statuses with an own bid, one per keyword.
    std::vector<KeywordRankStatus> ownBids(std::size_t count, bool behindOnly) {
        std::vector<KeywordRankStatus> picked;
        std::set<std::int64_t> seen;
        if (!live().rank()->result()) return picked;
        for (const KeywordRankStatus& status : live().rank()->result()->statuses) {
            if (!status.currentBid || status.bidInherited || !status.campaignId) continue;
            if (behindOnly && !(status.verdict.kind() == VerdictKind::behind && status.popularity.value_or(0) >= 1)) {
                continue;
            }
            if (!seen.insert(status.keywordId).second) continue;
            picked.push_back(status);
            if (picked.size() == count) break;
        }
        return picked;
    }

    // Whether the simulator was asked to change any bid.
    bool bidsWereWritten() {
        std::ifstream log(folder / "requests.log");
        std::string line;
        while (std::getline(log, line)) {
            if (line.find("bulk-update") != std::string::npos) return true;
        }
        return false;
    }
    std::size_t loggedRequests() {
        std::ifstream log(folder / "requests.log");
        std::size_t lines = 0;
        for (std::string line; std::getline(log, line);) ++lines;
        return lines;
    }

    // The keyword as the simulator holds it now.
    std::optional<Keyword> applesKeyword(const BidChange& change) {
        for (const Keyword& keyword : stack.client->keywords(*change.campaignId)) {
            if (keyword.id == change.keywordId) return keyword;
        }
        return std::nullopt;
    }

    // After a live apply: Apple holds every new bid, every verdict reads "Changed to …", and
    // the history file holds each change once, verified, with Apple's stamp.
    void expectAppliedAndVerified(const std::vector<BidChange>& changes,
                                  const std::map<std::int64_t, BidVerdict>& verdicts) {
        ASSERT_FALSE(changes.empty());
        const BidHistory file = BidHistoryStore(folder / "bid-history").load(appKey.adamId).history;
        for (const BidChange& change : changes) {
            SCOPED_TRACE(change.text);
            const std::optional<Keyword> held = applesKeyword(change);
            ASSERT_TRUE(held && held->bid);
            EXPECT_EQ(held->bid->value(), change.newBid.value());
            ASSERT_TRUE(verdicts.count(change.keywordId));
            EXPECT_EQ(verdicts.at(change.keywordId).text().rfind("Changed to ", 0), 0u)
                << verdicts.at(change.keywordId).text();
            const auto entries = std::count_if(file.entries.begin(), file.entries.end(), [&](const BidHistoryEntry& e) {
                return e.keywordId == change.keywordId;
            });
            EXPECT_EQ(entries, 1);
            const auto latest = file.latest(change.keywordId, std::nullopt);
            ASSERT_TRUE(latest.has_value());
            EXPECT_EQ(latest->verification, EntryVerification::verified);
            EXPECT_EQ(latest->appleStamp, held->modificationTime);
            EXPECT_FALSE(latest->isTest);
        }
    }

    ScopedICULocale locale{"en_US"};
    e2e::SimInstance sim;
    e2e::LiveStack stack;
    AppKey appKey;
};

TEST_F(BidSheetsE2ETest, ChangeBidTestModeWritesNothingAndShowsTheTestBids) {
    const std::vector<KeywordRankStatus> statuses = ownBids(2, false);
    ASSERT_EQ(statuses.size(), 2u);
    ASSERT_GT(loggedRequests(), 0u) << "the rank check was logged";
    ChangeBidSheet sheet(ChangeBidRequest(statuses), &live(), &mask, AppLook::calm, nullptr, [] { return true; });
    sheet.setMode(BidEditMode::amount);
    sheet.setValueText(QStringLiteral("+0.25"));
    const std::vector<BidChange> changes = sheet.plan().changes();
    ASSERT_EQ(changes.size(), 2u);
    sheet.apply(sheet.plan());
    ASSERT_TRUE(waitFor([&] { return sheet.results() && !sheet.applying(); }, 60000));

    EXPECT_FALSE(bidsWereWritten());
    for (const BidChange& change : changes) {
        SCOPED_TRACE(change.text);
        EXPECT_EQ(live().campaigns()->testBids()->bids().at(change.keywordId), change.newBid);
        EXPECT_TRUE(live().bids()->testBidIds().count(change.keywordId));
        for (const KeywordRankStatus& status : live().rank()->result()->statuses) {
            if (status.keywordId == change.keywordId) {
                EXPECT_EQ(status.currentBid, change.newBid);
            }
        }
        EXPECT_EQ(applesKeyword(change)->bid, change.oldBid) << "Apple's bid is untouched";
    }
}

TEST_F(BidSheetsE2ETest, ChangeBidLiveChangesApplesBidsAndRecordsThemVerified) {
    const std::vector<KeywordRankStatus> statuses = ownBids(2, false);
    ASSERT_EQ(statuses.size(), 2u);
    ChangeBidSheet sheet(ChangeBidRequest(statuses), &live(), &mask, AppLook::classic, nullptr, [] { return false; });
    sheet.setMode(BidEditMode::amount);
    sheet.setValueText(QStringLiteral("+0.15"));
    const std::vector<BidChange> changes = sheet.plan().changes();
    sheet.apply(sheet.plan());
    ASSERT_TRUE(waitFor([&] { return sheet.results() && !sheet.applying(); }, 60000));
    EXPECT_FALSE(sheet.failure());
    EXPECT_TRUE(bidsWereWritten());
    live().bids()->flush();
    expectAppliedAndVerified(changes, sheet.verdicts());
}

TEST_F(BidSheetsE2ETest, RaiseTestModeWritesNothingAndKeepsItsTestEntries) {
    const std::vector<KeywordRankStatus> targets = ownBids(3, true);
    ASSERT_FALSE(targets.empty());
    RaiseBidsSheet sheet(targets, &live(), &mask, AppLook::bold, nullptr, [] { return true; });
    const std::vector<BidChange> changes = sheet.preview().changes;
    const std::size_t count = changes.size();
    ASSERT_GT(count, 0u);
    const std::size_t before = loggedRequests();
    sheet.apply(changes);
    ASSERT_TRUE(waitFor([&] { return sheet.results() && !sheet.applying(); }, 60000));
    EXPECT_FALSE(bidsWereWritten());
    EXPECT_EQ(loggedRequests(), before) << "nothing is sent, read back or checked again";
    EXPECT_EQ(sheet.results()->size(), count);
    EXPECT_TRUE(sheet.verdicts().empty()) << "nothing is read back in test mode";
    // The test entries stay (for the marks and notes) until the user's next refresh.
    for (const BidChange& change : changes) {
        SCOPED_TRACE(change.text);
        const auto latest = live().bids()->history().latest(change.keywordId, std::nullopt);
        ASSERT_TRUE(latest.has_value());
        EXPECT_TRUE(latest->isTest);
    }
}

TEST_F(BidSheetsE2ETest, RaiseLiveChangesApplesBidsAndRecordsThemVerified) {
    const std::vector<KeywordRankStatus> targets = ownBids(3, true);
    ASSERT_FALSE(targets.empty());
    RaiseBidsSheet sheet(targets, &live(), &mask, AppLook::calm, nullptr, [] { return false; });
    const std::vector<BidChange> changes = sheet.preview().changes;
    ASSERT_FALSE(changes.empty());
    sheet.apply(changes);
    ASSERT_TRUE(waitFor([&] { return sheet.results() && !sheet.applying(); }, 60000));
    EXPECT_FALSE(sheet.failure());
    EXPECT_TRUE(bidsWereWritten());
    live().bids()->flush();
    expectAppliedAndVerified(changes, sheet.verdicts());
}

// The bids of the campaign tables: a test-mode raise from a keyword row's menu, a rank check,
// "Load the rest", then a live change and a new campaigns model over the same cache.
class CampaignBidsE2ETest : public BidSheetsE2ETest {
protected:
    CampaignsModel& campaigns() { return *live().campaigns(); }

    void loadCampaigns() {
        bool loaded = false;
        campaigns().range()->refresh(true, false, [&loaded] { loaded = true; });
        ASSERT_TRUE(waitFor([&] { return loaded; }, 60000));
        ASSERT_TRUE(campaigns().tree()->result()) << campaigns().tree()->status()->error().value_or("no result");
    }

    // The keyword rows with their own bid of every campaign whose children are loaded.
    std::vector<DrillRow> ownBidRows(CampaignsModel& model) {
        std::vector<DrillRow> rows;
        if (!model.tree()->result()) return rows;
        for (const CampaignNode& campaign : model.tree()->result()->campaigns) {
            for (const DrillRow& row :
                 OrderedDrillRows(model.rows()->keywordRows(campaign.id, std::nullopt, "", {}, nullptr)).inOrder()) {
                if (row.bid && !row.bidInherited) rows.push_back(row);
            }
        }
        return rows;
    }

    std::optional<DrillRow> rowOf(CampaignsModel& model, std::int64_t keywordId) {
        for (DrillRow& row : ownBidRows(model)) {
            if (row.entityId == keywordId) return row;
        }
        return std::nullopt;
    }

    // "Change Bid…" of the row's menu, as a click on it hands the request to the session.
    void chooseChangeBid(const DrillRow& row) {
        DrillRowMenuContext context{&live(), *notes, mask, TableKind::keywords(true), {}};
        const std::vector<DrillMenuItem> items = DrillRowMenu::items(context, {row}, {}, {"Name"});
        auto item =
            std::find_if(items.begin(), items.end(), [](const DrillMenuItem& i) { return i.name == "changeBid"; });
        ASSERT_NE(item, items.end());
        ASSERT_TRUE(item->enabled);
        item->trigger();
        ASSERT_TRUE(live().sheets()->changeBidRequest());
    }

    // Raises the row's bid by `amount` through the sheet the request opens; the change made.
    BidChange raise(const DrillRow& row, const char* amount, bool testMode) {
        chooseChangeBid(row);
        ChangeBidSheet sheet(*live().sheets()->changeBidRequest(), &live(), &mask, AppLook::calm, nullptr,
                             [testMode] { return testMode; });
        sheet.setMode(BidEditMode::amount);
        sheet.setValueText(QString::fromUtf8(amount));
        const std::vector<BidChange> changes = sheet.plan().changes();
        EXPECT_EQ(changes.size(), 1u);
        if (changes.size() != 1) return {};
        sheet.apply(sheet.plan());
        EXPECT_TRUE(waitFor([&] { return sheet.results() && !sheet.applying(); }, 60000));
        EXPECT_FALSE(sheet.failure());
        return changes.front();
    }

    // The keyword as the simulator holds it; the row's change names no campaign, the tree does.
    std::optional<Keyword> applesKeywordOf(const BidChange& change) {
        BidChange located = change;
        for (const CampaignNode& campaign : campaigns().tree()->result()->campaigns) {
            for (const AdGroupNode& adGroup : campaign.adGroups) {
                for (const KeywordNode& keyword : adGroup.keywords) {
                    if (keyword.id == change.keywordId) located.campaignId = campaign.id;
                }
            }
        }
        if (!located.campaignId) return std::nullopt;
        return applesKeyword(located);
    }

    // The row shows the test amount with its mark.
    void expectTestBidShown(const BidChange& change) {
        const std::optional<DrillRow> row = rowOf(campaigns(), change.keywordId);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->bid, change.newBid);
        EXPECT_TRUE(row->bidIsTest);
    }

    LoadedNotes notes{folder / "notes.json", clock.clock()};
};

TEST_F(CampaignBidsE2ETest, TestRaiseStaysMarkedAndOnlyAppleBidsReachTheCache) {
    loadCampaigns();
    std::vector<DrillRow> rows = ownBidRows(campaigns());
    ASSERT_GE(rows.size(), 2u);

    const std::size_t before = loggedRequests();
    const BidChange test = raise(rows[0], "+0.25", true);
    EXPECT_FALSE(bidsWereWritten());
    EXPECT_EQ(loggedRequests(), before) << "nothing is sent in test mode";
    const std::optional<Keyword> untouched = applesKeywordOf(test);
    ASSERT_TRUE(untouched && untouched->bid);
    EXPECT_EQ(untouched->bid->value(), test.oldBid.value()) << "Apple's bid is untouched";
    expectTestBidShown(test);

    bool checked = false;
    live().rank()->refresh(true, true, false, false, [&checked] { checked = true; });
    ASSERT_TRUE(waitFor([&] { return checked; }, 60000));
    ASSERT_TRUE(live().rank()->result());
    EXPECT_TRUE(live().bids()->testBidIds().empty()) << "the rank screens start afresh";
    expectTestBidShown(test);

    // "Load the rest" saves the tree: with Apple's bid, not the test amount.
    campaigns().tree()->loadAll();
    ASSERT_TRUE(waitFor([&] { return !campaigns().tree()->status()->loadingAll(); }, 60000));
    campaigns().tree()->cache().waitForWrites();
    expectTestBidShown(test);

    // A live raise of another keyword: Apple takes it, and the cache keeps it.
    const BidChange real = raise(rows[1], "+0.15", false);
    EXPECT_TRUE(bidsWereWritten());
    const std::optional<Keyword> held = applesKeywordOf(real);
    ASSERT_TRUE(held && held->bid);
    EXPECT_EQ(held->bid->value(), real.newBid.value());
    campaigns().tree()->cache().waitForWrites();

    // The next start: a new campaigns model over the same cache folder.
    CampaignsDependencies deps;
    deps.adamId = appKey.adamId;
    deps.adAccountId = stack.client->adAccountId();
    deps.cacheDirectory = folder / "cache";
    deps.clock = clock.clock();
    deps.calendar = ZonedCalendar{"UTC"};
    deps.pool = &pool;
    CampaignsModel next(deps);
    bool found = false;
    next.tree()->restoreFromCache(next.range()->currentKey(), [&found](bool f) { found = f; });
    ASSERT_TRUE(waitFor([&] { return found; }));
    const std::optional<DrillRow> changed = rowOf(next, real.keywordId);
    ASSERT_TRUE(changed);
    ASSERT_TRUE(changed->bid);
    EXPECT_EQ(changed->bid->value(), real.newBid.value()) << "Apple's new bid";
    const std::optional<DrillRow> tested = rowOf(next, test.keywordId);
    ASSERT_TRUE(tested && tested->bid);
    EXPECT_EQ(tested->bid->value(), test.oldBid.value()) << "the test amount never reached the cache";
    EXPECT_FALSE(tested->bidIsTest);
}

TEST_F(CampaignBidsE2ETest, AfterTestModeALiveChangeStartsFromApplesBid) {
    loadCampaigns();
    const std::vector<DrillRow> rows = ownBidRows(campaigns());
    ASSERT_FALSE(rows.empty());
    const BidChange test = raise(rows[0], "+0.08", true);
    expectTestBidShown(test);
    const Money apple = test.oldBid;

    // The root model's switch goes off: Apple's bid is back on every screen at once.
    live().leaveTestMode();
    const std::optional<DrillRow> row = rowOf(campaigns(), test.keywordId);
    ASSERT_TRUE(row && row->bid);
    EXPECT_EQ(row->bid->value(), apple.value());
    EXPECT_FALSE(row->bidIsTest);
    for (const KeywordRankStatus& status : live().rank()->result()->statuses) {
        if (status.keywordId != test.keywordId) continue;
        ASSERT_TRUE(status.currentBid);
        EXPECT_EQ(status.currentBid->value(), apple.value());
    }
    EXPECT_TRUE(live().bids()->testBidIds().empty());

    // A live +10 % from the same row's menu.
    chooseChangeBid(*row);
    ChangeBidSheet sheet(*live().sheets()->changeBidRequest(), &live(), &mask, AppLook::calm, nullptr,
                         [] { return false; });
    sheet.setMode(BidEditMode::percent);
    sheet.setValueText(QStringLiteral("10"));
    const std::vector<BidChange> changes = sheet.plan().changes();
    ASSERT_EQ(changes.size(), 1u);
    const std::string expected = (apple.value() * *Decimal::parse("1.1")).toFixed(2);
    EXPECT_EQ(changes[0].oldBid.value(), apple.value());
    EXPECT_EQ(changes[0].newBid.amount, expected);
    sheet.apply(sheet.plan());
    ASSERT_TRUE(waitFor([&] { return sheet.results() && !sheet.applying(); }, 60000));
    EXPECT_FALSE(sheet.failure());

    const std::optional<Keyword> held = applesKeywordOf(changes[0]);
    ASSERT_TRUE(held && held->bid);
    EXPECT_EQ(held->bid->value().toFixed(2), expected) << "Apple's bid + 10 %";
    live().bids()->flush();
    const BidHistory file = BidHistoryStore(folder / "bid-history").load(appKey.adamId).history;
    const auto latest = file.latest(test.keywordId, std::nullopt);
    ASSERT_TRUE(latest.has_value());
    EXPECT_FALSE(latest->isTest);
    ASSERT_TRUE(latest->oldBid);
    EXPECT_EQ(latest->oldBid->value(), apple.value()) << "the old bid is Apple's";
}

}  // namespace
}  // namespace zentor::test
