#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "Zentor/campaigns/filters/FilterBar.h"
#include "Zentor/campaigns/screens/AdGroupScreen.h"
#include "Zentor/campaigns/screens/CampaignScreen.h"
#include "Zentor/campaigns/screens/EmptyRows.h"
#include "Zentor/campaigns/screens/PlaceholderRows.h"
#include "Zentor/campaigns/screens/ScreenHeader.h"
#include "Zentor/session/KeywordScreenState.h"
#include "tests/app/campaigns/filters/FilterBarFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

using Segment = CampaignsNavigation::Segment;

// Campaigns of 5 installs each whose ad groups have none, so the campaign's own totals and
// the sum of its rows differ.
class CampaignScreenTest : public FilterBarFixture {
protected:
    void SetUp() override { fullLoad({summer, winter}, 5); }

    template <typename Screen>
    static void settle(Screen& screen) {
        drain();
        screen.renderNow();
    }
};

TEST_F(CampaignScreenTest, AnUnknownCampaignIsNotFoundAndLoadsNothing) {
    const std::size_t loads = loader->childLoads.size();
    CampaignScreen screen(model(), session(), 99);
    settle(screen);
    auto* view = qobject_cast<UnavailableView*>(screen.content());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text().title, "Campaign not found");
    EXPECT_EQ(view->text().description, "It is not in the current data. Go back to the campaign list.");
    EXPECT_FALSE(screen.header()->isVisibleTo(&screen));
    EXPECT_EQ(loader->childLoads.size(), loads);
}

TEST_F(CampaignScreenTest, HeaderShowsTheCampaignsOwnTotalsUnlessNarrowed) {
    CampaignScreen screen(model(), session(), summer.id);
    settle(screen);
    const ScreenHeaderInput& input = screen.header()->input();
    EXPECT_EQ(input.crumbs, std::vector<DrillRoute>{DrillRoute::toCampaign(summer.id)});
    EXPECT_EQ(input.node, "Summer Sale");
    EXPECT_FALSE(input.filtered);
    EXPECT_EQ(input.totals.metrics.installs, 5) << "the campaign's own numbers, not the rows' sum";

    struct Case {
        std::string search;
        StatusFilter status;
        bool filtered;
        std::int64_t installs;
    };
    const std::vector<Case> cases{
        {"  ", StatusFilter::running, false, 5},    // spaces alone do not narrow
        {"", StatusFilter::all, false, 5},          // All widens, it does not narrow
        {"Group", StatusFilter::running, true, 0},  // a search sums the rows shown
        {"", StatusFilter::paused, true, 0},        // so does a status other than the default
    };
    for (const Case& c : cases) {
        session().screenState()->setCampaignSearch(c.search);
        model().filters()->setFilters(DrillFilters(c.status, {}));
        settle(screen);
        EXPECT_EQ(screen.header()->input().filtered, c.filtered) << c.search << rawValue(c.status);
        EXPECT_EQ(screen.header()->input().totals.metrics.installs, c.installs) << c.search << rawValue(c.status);
    }
}

TEST_F(CampaignScreenTest, SegmentPicksTheTableAndStaysPerCampaign) {
    auto screen = std::make_unique<CampaignScreen>(model(), session(), summer.id);
    settle(*screen);
    auto* table = qobject_cast<DrillTable*>(screen->content());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->screen(), "adgroups-1");
    EXPECT_EQ(table->kind(), TableKind::adGroups());
    ASSERT_EQ(table->rows().size(), 1u);
    EXPECT_EQ(screen->filterBar()->exportButton()->isEnabled(), true);

    screen->segmentButton(Segment::keywords)->click();
    EXPECT_EQ(model().navigation()->segment(summer.id), Segment::keywords);
    settle(*screen);
    table = qobject_cast<DrillTable*>(screen->content());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->screen(), "keywords-1");
    EXPECT_EQ(table->kind(), TableKind::keywords(true));

    // Another campaign starts on ad groups; coming back finds keywords again.
    screen = std::make_unique<CampaignScreen>(model(), session(), winter.id);
    settle(*screen);
    EXPECT_TRUE(screen->segmentButton(Segment::adGroups)->isChecked());
    screen = std::make_unique<CampaignScreen>(model(), session(), summer.id);
    settle(*screen);
    EXPECT_TRUE(screen->segmentButton(Segment::keywords)->isChecked());
}

TEST_F(CampaignScreenTest, FilteredOutRowsShowTheEmptyStateWithTheLevelsCount) {
    model().filters()->setFilters(DrillFilters(StatusFilter::paused, {}));
    CampaignScreen screen(model(), session(), summer.id);
    settle(screen);
    auto* empty = qobject_cast<EmptyRows*>(screen.content());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->view()->text().title, "No ad groups match");
    EXPECT_EQ(empty->view()->text().description, "1 ad group is hidden by the filters or the search.");

    empty->view()->actionButton()->click();
    settle(screen);
    EXPECT_NE(qobject_cast<DrillTable*>(screen.content()), nullptr) << "the reset shows the rows again";
}

TEST_F(CampaignScreenTest, AdGroupScreenShowsItsKeywordsOrNotFound) {
    AdGroupScreen screen(model(), session(), summer.id, summer.id * 10);
    settle(screen);
    EXPECT_EQ(screen.header()->input().crumbs,
              (std::vector<DrillRoute>{DrillRoute::toCampaign(summer.id), DrillRoute::toAdGroup(summer.id, 10)}));
    EXPECT_EQ(screen.header()->input().node, "Group 1");
    auto* table = qobject_cast<DrillTable*>(screen.content());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->screen(), "adgroup-10");
    EXPECT_EQ(table->kind(), TableKind::keywords(false));

    AdGroupScreen missing(model(), session(), summer.id, 999);
    settle(missing);
    auto* view = qobject_cast<UnavailableView*>(missing.content());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text().title, "Ad group not found");
}

TEST_F(CampaignScreenTest, RowsAreBuiltOncePerBatchOfChanges) {
    CampaignScreen screen(model(), session(), summer.id);
    settle(screen);
    session().screenState()->setCampaignSearch("Group");
    model().filters()->setFilters(DrillFilters(StatusFilter::all, {}));
    // Nothing changes until the batch has been told.
    EXPECT_FALSE(screen.header()->input().filtered);
    drain();
    EXPECT_TRUE(screen.header()->input().filtered);
}

// A campaign screen over a model that joins RevenueCat.
class CampaignRevenueScreenTest : public FilterBarFixture {
protected:
    void SetUp() override {
        useRevenueModel();
        fullLoad({summer, winter}, 5);
        model().revenue()->loadRevenue(range(), false);
        ASSERT_TRUE(
            waitFor([&] { return model().revenue()->rcState().kind == CampaignsRevenue::RCState::Kind::ready; }));
    }
};

TEST_F(CampaignRevenueScreenTest, KeywordRevenueLoadsForTheKeywordsSegmentAndAgainForANewState) {
    CampaignScreen screen(model(), session(), summer.id);
    drain();
    screen.renderNow();
    drain();
    EXPECT_EQ(revenueCat->keywordCalls, 0) << "the ad groups segment needs no keyword revenue";

    screen.segmentButton(Segment::keywords)->click();
    drain();
    screen.renderNow();
    ASSERT_TRUE(waitFor([&] { return revenueCat->keywordCalls == 1 && model().revenue()->kwLoading() == 0; }));

    // Rendering again with the same state starts nothing.
    session().screenState()->setCampaignSearch("Group");
    drain();
    screen.renderNow();
    drain();
    EXPECT_EQ(revenueCat->keywordCalls, 1);

    // New RevenueCat numbers: the stamp passes through loading (the screen renders it, and
    // its load then cannot ask RevenueCat yet) back to ready, and the keywords' revenue is
    // read again, even while that first load still runs.
    using Kind = CampaignsRevenue::RCState::Kind;
    model().revenue()->reloadRevenue();
    ASSERT_EQ(model().revenue()->rcState().kind, Kind::loading);
    screen.renderNow();
    ASSERT_TRUE(waitFor([&] { return model().revenue()->rcState().kind == Kind::ready; }));
    drain();
    screen.renderNow();
    ASSERT_TRUE(waitFor([&] { return revenueCat->keywordCalls == 2; }));
}

}  // namespace
}  // namespace zentor::test
