#include <gtest/gtest.h>

#include "Zentor/campaigns/CampaignListScreen.h"
#include "Zentor/campaigns/CampaignScreen.h"
#include "Zentor/campaigns/CampaignsView.h"
#include "tests/app/campaigns/screens/FilterBarFixture.h"

namespace zentor::test {
namespace {

using Content = CampaignsView::Content;

TEST(CampaignsViewContentTest, LoadingBeatsAnOlderErrorAndBothNeedNoResult) {
    struct Case {
        bool result, loading, error;
        Content content;
    };
    const std::vector<Case> cases{
        {false, true, true, Content::loading}, {false, true, false, Content::loading},
        {false, false, true, Content::error},  {false, false, false, Content::clear},
        {true, true, true, Content::screen},   {true, false, true, Content::screen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CampaignsView::contentOf(c.result, c.loading, c.error), c.content)
            << c.result << c.loading << c.error;
}

TEST(CampaignsViewContentTest, SearchNoteNeedsTextAndUnloadedCampaigns) {
    EXPECT_EQ(CampaignListScreen::searchNote("shoes", 5, 2),
              std::optional<std::string>("Keyword search covers loaded campaigns (3 of 5)."));
    EXPECT_EQ(CampaignListScreen::searchNote("   ", 5, 2), std::nullopt);
    EXPECT_EQ(CampaignListScreen::searchNote("shoes", 5, 0), std::nullopt);
}

class CampaignsViewTest : public FilterBarFixture {};

TEST_F(CampaignsViewTest, ShowsTheScreenOfTheLastRouteUnderItsIdentity) {
    EXPECT_EQ(CampaignsView::identityOf(model()), "clear");
    // A path without a result shows the clear view, not a stale screen.
    model().open(DrillRoute::toCampaign(1));
    EXPECT_EQ(CampaignsView::identityOf(model()), "clear");
    model().changeNav([](NavHistory<DrillRoute>& nav) { nav.show({}); });

    fullLoad({summer, winter});
    // `session()` makes the campaigns model of its own; the view reads the session's.
    CampaignsModel& shown = *session().campaigns();
    CampaignsView view(session());
    EXPECT_EQ(view.identity(), CampaignsView::identityOf(shown));

    EXPECT_EQ(CampaignsView::identityOf(model()), "list");
    model().open(DrillRoute::toCampaign(summer.id));
    EXPECT_EQ(CampaignsView::identityOf(model()), "c1");
    model().open(DrillRoute::toAdGroup(summer.id, 10));
    EXPECT_EQ(CampaignsView::identityOf(model()), "a10");
    model().changeNav([](NavHistory<DrillRoute>& nav) { nav.goBack(); });
    EXPECT_EQ(CampaignsView::identityOf(model()), "c1");
}

}  // namespace
}  // namespace zentor::test
