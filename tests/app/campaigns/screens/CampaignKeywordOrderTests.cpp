#include <QAbstractButton>
#include <QTableView>

#include "Zentor/campaigns/screens/AdGroupScreen.h"
#include "Zentor/campaigns/screens/CampaignScreen.h"
#include "Zentor/campaigns/screens/PlaceholderRows.h"
#include "Zentor/campaigns/screens/ScreenHeader.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "ZentorCore/drill/DrillRowSort.h"
#include "ZentorCore/drill/DrillRows.h"
#include "ZentorCore/drill/TotalsItem.h"
#include "tests/app/campaigns/filters/FilterBarFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

using Segment = CampaignsNavigation::Segment;

KeywordNode orderedKeyword(std::int64_t id, const char* text, const char* spend, std::int64_t installs,
                           std::optional<const char*> bid) {
    KeywordNode node;
    node.id = id;
    node.text = text;
    node.matchType = "EXACT";
    node.status = "ACTIVE";
    node.metrics.spend = *Decimal::parse(spend);
    node.metrics.currency = "USD";
    node.metrics.installs = installs;
    if (bid) node.bid = Money(*bid, "USD");
    return node;
}

// One campaign whose keywords tie on spend and installs, differ only in the case of their
// names, and lack bids: the summer campaign's keywords shown on its screen.
class CampaignKeywordOrderTest : public FilterBarFixture {
protected:
    void SetUp() override {
        refreshToOverview();
        const std::size_t before = loader->childLoads.size();
        loader->overviews.back().done(overviewOf({summer}));
        ASSERT_TRUE(waitFor([&] { return loader->childLoads.size() > before; }));
        CampaignNode node = loadedNode(summer, 40);
        node.adGroups.front().keywords = {
            orderedKeyword(101, "beta", "5", 2, "1.00"),  orderedKeyword(102, "Alpha", "5", 1, std::nullopt),
            orderedKeyword(103, "alpha", "9", 2, "2.50"), orderedKeyword(104, "ALPHA", "0", 0, std::nullopt),
            orderedKeyword(105, "zeta", "9", 1, "1.00"),  orderedKeyword(106, "Beta", "12", 3, "0.75"),
        };
        auto& call = loader->childLoads.back();
        call.onEvent(LoadedCampaign{summer, {}, node});
        call.finished();
        ASSERT_TRUE(waitFor([&] { return !model().tree()->status()->loading(); }));
        model().tree()->cache().waitForWrites();

        screen = std::make_unique<CampaignScreen>(model(), session(), summer.id);
        screen->segmentButton(Segment::keywords)->click();
        settle();
    }

    void settle() {
        drain();
        screen->renderNow();
    }

    DrillTable& table() {
        auto* shown = qobject_cast<DrillTable*>(screen->content());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }

    std::unique_ptr<CampaignScreen> screen;
};

std::vector<std::string> keywordIds(const std::vector<DrillRow>& rows) {
    std::vector<std::string> out;
    for (const DrillRow& row : rows) out.push_back(row.id);
    return out;
}

TEST_F(CampaignKeywordOrderTest, EverySortShowsTheKeptRowsInTheRowSortsOrder) {
    const std::vector<DrillRow>* kept = table().rows().sharedKept().get();
    ASSERT_EQ(kept->size(), 6u);
    const std::vector<DrillSortOrder> orders{
        {{std::nullopt, true}},           {{std::nullopt, false}},
        {{DrillColumn::spend, false}},    {{DrillColumn::spend, true}, {std::nullopt, true}},
        {{DrillColumn::installs, false}}, {{DrillColumn::bid, true}},
        {{DrillColumn::cpi, false}},
    };
    for (const DrillSortOrder& order : orders) {
        SCOPED_TRACE((order.front().column ? rawValue(*order.front().column) : std::string("name")) +
                     (order.front().ascending ? " ascending" : " descending"));
        model().rows()->setKeywordSort(order);
        settle();
        std::vector<DrillRow> expected = *kept;
        sortDrillRows(expected, order, model().rows()->rowMask());
        EXPECT_EQ(table().rows().sharedKept().get(), kept) << "the same kept rows, in another order";
        EXPECT_EQ(keywordIds(table().rows().inOrder()), keywordIds(expected));
    }
}

// The ad group's screen shows the same keywords, ordered the same way over its own kept rows.
TEST_F(CampaignKeywordOrderTest, TheAdGroupScreenOrdersItsKeptRowsAsTheRowSortDoes) {
    // The ad group's screen alone, as when it is the one open.
    screen.reset();
    AdGroupScreen adGroup(model(), session(), summer.id, summer.id * 10);
    adGroup.renderNow();
    auto* shown = qobject_cast<DrillTable*>(adGroup.content());
    ASSERT_NE(shown, nullptr);
    const std::vector<DrillRow>* kept = shown->rows().sharedKept().get();
    ASSERT_EQ(kept->size(), 6u);
    for (const DrillSortOrder& order : std::vector<DrillSortOrder>{
             {{std::nullopt, true}}, {{DrillColumn::spend, false}}, {{DrillColumn::bid, true}}}) {
        SCOPED_TRACE((order.front().column ? rawValue(*order.front().column) : std::string("name")) +
                     (order.front().ascending ? " ascending" : " descending"));
        model().rows()->setKeywordSort(order);
        drain();
        adGroup.renderNow();
        std::vector<DrillRow> expected = *kept;
        sortDrillRows(expected, order, model().rows()->rowMask());
        EXPECT_EQ(shown->rows().sharedKept().get(), kept) << "the same kept rows, in another order";
        EXPECT_EQ(keywordIds(shown->rows().inOrder()), keywordIds(expected));
    }
}

// A search shows some of the kept rows, picked rather than copied: each sort after it shows
// the rows a fresh search makes, in the order the row sort gives them.
TEST_F(CampaignKeywordOrderTest, ASearchPicksFromTheKeptRowsAndEverySortOrdersThePick) {
    const SharedDrillRows kept = table().rows().sharedKept();
    const CampaignNode node = *model().rows()->campaign(summer.id);
    const std::vector<KeywordRankStatus> noStatuses;
    for (const char* search : {"alpha", "BETA", "zeta", "nothing", ""}) {
        session().screenState()->setCampaignSearch(search);
        settle();
        const std::vector<DrillRow> fresh = DrillRows::keywordRows(
            node, std::nullopt, search, {noStatuses, nullptr, model().testBids()->bids()}, std::nullopt);
        for (const DrillSortOrder& order : std::vector<DrillSortOrder>{
                 {{std::nullopt, true}}, {{DrillColumn::spend, false}}, {{DrillColumn::bid, true}}}) {
            SCOPED_TRACE(std::string(search) + " by " +
                         (order.front().column ? rawValue(*order.front().column) : std::string("name")));
            model().rows()->setKeywordSort(order);
            settle();
            std::vector<DrillRow> expected = fresh;
            sortDrillRows(expected, order, model().rows()->rowMask());
            if (expected.empty()) {
                EXPECT_EQ(screen->content()->findChild<QTableView*>(), nullptr) << "no table without rows";
                continue;
            }
            EXPECT_EQ(table().rows().sharedKept(), kept) << "picked from the kept rows, not copied";
            EXPECT_EQ(table().rows().inOrder(), expected);
        }
    }
}

// A rank result over many kept rows reaches the table once its rows are made on the pool.
TEST_F(CampaignKeywordOrderTest, ARankResultReachesTheTableWhenItsRowsAreMadeAside) {
    model().rows()->setKeywordRowsAsideFrom(1);
    const auto rankOf = [&](const std::string& id) {
        for (const DrillRow& row : table().rows())
            if (row.id == id) return row.rank;
        return std::optional<std::int64_t>();
    };
    ASSERT_EQ(rankOf("k103"), std::nullopt);
    SignalLog made(model().rows(), &CampaignsRows::keywordRowsMade);
    KeywordRankStatus status = sessionStatus(103, "alpha", RankVerdict::leading());
    status.rank = 2;
    session().rank()->setResult(checkResult({status}));
    ASSERT_TRUE(waitFor([&] { return made.count() == 1; }));
    drain();
    EXPECT_EQ(rankOf("k103"), 2) << "the screen shows the rows made aside";
}

// A large campaign's first keyword rows are made on the pool: a table already shown keeps its
// rows meanwhile, else the loading placeholder shows; then the same rows in the same order
// as made at once.
TEST_F(CampaignKeywordOrderTest, FirstRowsMadeAsideShowOnceMade) {
    const std::vector<DrillRow> atOnce = table().rows().inOrder();
    model().rows()->setFirstKeywordRowsAsideFrom(1);
    SignalLog made(model().rows(), &CampaignsRows::keywordRowsMade);
    model().tree()->publishResult();  // a new tree: nothing of it kept yet
    screen->renderNow();
    EXPECT_TRUE(model().rows()->keywordRowsAwaited());
    EXPECT_EQ(table().rows().inOrder(), atOnce) << "the table keeps its rows while the new ones are made";
    ASSERT_TRUE(waitFor([&] { return made.count() == 1; }));
    settle();
    EXPECT_EQ(table().rows().inOrder(), atOnce);

    screen->segmentButton(Segment::adGroups)->click();
    settle();
    screen->segmentButton(Segment::keywords)->click();
    screen->renderNow();
    EXPECT_NE(qobject_cast<PlaceholderRows*>(screen->content()), nullptr) << "no table yet: loading";
    ASSERT_TRUE(waitFor([&] { return made.count() == 2; }));
    settle();
    EXPECT_EQ(table().rows().inOrder(), atOnce);
}

TEST_F(CampaignKeywordOrderTest, HeaderTotalsAreSummedOncePerRowSet) {
    session().screenState()->setCampaignSearch("alpha");
    settle();
    const std::int64_t summed = screen->totalsSummed();
    const ScreenHeaderInput before = screen->header()->input();
    ASSERT_TRUE(before.filtered);

    // What the header showed before totals were kept: the sum of the rows shown.
    std::vector<TotalsItem> items;
    for (const DrillRow& row : table().rows())
        items.push_back({row.metrics, row.attributed, rowStateOf(row.status, row.isPaused)});
    const TotalsChoice plain =
        TotalsChoice::choose(TotalsChoice::Entity{DrillMetrics{}, std::nullopt}, items, /*narrowed=*/true);
    EXPECT_EQ(before.totals, plain.totals);
    EXPECT_EQ(before.totals.metrics.installs, 3) << "the three alphas, not the campaign's 40";

    for (const DrillSortOrder& order :
         std::vector<DrillSortOrder>{{{DrillColumn::spend, true}}, {{std::nullopt, false}}}) {
        model().rows()->setKeywordSort(order);
        settle();
        EXPECT_EQ(screen->totalsSummed(), summed) << "a new order sums nothing";
        EXPECT_EQ(screen->header()->input().totals, before.totals);
    }

    session().screenState()->setCampaignSearch("beta");
    settle();
    EXPECT_EQ(screen->totalsSummed(), summed + 1) << "other rows are summed";
    EXPECT_EQ(screen->header()->input().totals.metrics.installs, 5);
    session().screenState()->setCampaignSearch("");
    settle();
    EXPECT_FALSE(screen->header()->input().filtered);
    EXPECT_EQ(screen->header()->input().totals.metrics.installs, 40) << "the campaign's own numbers again";
}

}  // namespace
}  // namespace zentor::test
