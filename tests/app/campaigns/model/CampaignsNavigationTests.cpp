/*
 * Checks how the model's navigation object keeps the open path with its way back and forward, the
 * selected rows of each screen and the segment chosen for each campaign. The tests work on a model
 * with default dependencies and start no load. A SignalLog counts the signals from the moment it
 * is made, so its place in a test decides what is counted. Screens go by names such as
 * "adgroups-7", rows by a letter and an id, such as "a9".
 */
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "app/helpers/QtWait.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zentor {
namespace {

using test::SignalLog;
using Segment = CampaignsNavigation::Segment;

TEST(CampaignsNavigationTest, OpeningARouteSelectsItsRowAndAppendsIt) {
    CampaignsModel model(CampaignsDependencies{});
    SignalLog nav(model.navigation(), &CampaignsNavigation::navChanged);
    SignalLog selections(model.navigation(), &CampaignsNavigation::selectionsChanged);
    model.navigation()->setSelection({"a1", "a2"}, "adgroups-7");

    // The opened row replaces {"a1", "a2"} on the screen that lists it, so that screen has "a9"
    // selected when the user returns to it.
    model.navigation()->open(DrillRoute::toAdGroup(7, 9));
    EXPECT_EQ(model.navigation()->selection("adgroups-7"), std::set<std::string>{"a9"});
    model.navigation()->open(DrillRoute::toCampaign(7));
    EXPECT_EQ(model.navigation()->selection("campaigns"), std::set<std::string>{"c7"});
    // open() adds to the end of whatever path is there: the campaign lands after its own ad group
    // here.
    EXPECT_EQ(model.navigation()->nav().path,
              (std::vector<DrillRoute>{DrillRoute::toAdGroup(7, 9), DrillRoute::toCampaign(7)}));
    EXPECT_EQ(nav.count(), 2);
    // One signal comes from setSelection above and one from each open().
    EXPECT_EQ(selections.count(), 3);
    EXPECT_TRUE(model.navigation()->selection("elsewhere").empty());
}

TEST(CampaignsNavigationTest, SegmentsStartAtAdGroupsAndTellOnlyAChange) {
    CampaignsModel model(CampaignsDependencies{});
    EXPECT_EQ(model.navigation()->segment(5), Segment::adGroups);

    SignalLog segments(model.navigation(), &CampaignsNavigation::segmentsChanged);
    model.navigation()->setSegment(5, Segment::keywords);
    // The repeat finds keywords already stored, so only the first call counts.
    model.navigation()->setSegment(5, Segment::keywords);
    EXPECT_EQ(model.navigation()->segment(5), Segment::keywords);
    EXPECT_EQ(segments.count(), 1);
    EXPECT_EQ(CampaignsNavigation::rawValue(Segment::keywords), "Keywords");

    model.navigation()->setSegment(6, Segment::adGroups);
    EXPECT_EQ(segments.count(), 2) << "a campaign's first choice is stored even when it is the default";
    EXPECT_EQ(model.navigation()->segments(),
              (std::map<std::int64_t, Segment>{{5, Segment::keywords}, {6, Segment::adGroups}}));
    EXPECT_EQ(CampaignsNavigation::allSegments(), (std::vector<Segment>{Segment::adGroups, Segment::keywords}));
    EXPECT_EQ(CampaignsNavigation::rawValue(Segment::adGroups), "Ad groups");
}

TEST(CampaignsNavigationTest, GoingBackPastTheCampaignListChangesNothing) {
    CampaignsModel model(CampaignsDependencies{});
    SignalLog nav(model.navigation(), &CampaignsNavigation::navChanged);
    const auto back = [](NavHistory<DrillRoute>& history) { history.goBack(); };

    // The path is still empty, so there is no step to undo and no signal to raise.
    model.navigation()->changeNav(back);
    EXPECT_TRUE(model.navigation()->nav().path.empty());
    EXPECT_FALSE(model.navigation()->nav().canGoForward());
    EXPECT_EQ(nav.count(), 0);

    model.navigation()->open(DrillRoute::toCampaign(7));
    model.navigation()->changeNav(back);
    EXPECT_TRUE(model.navigation()->nav().path.empty());
    // One signal for open() and one for the step back that emptied the path.
    EXPECT_EQ(nav.count(), 2);
    model.navigation()->changeNav(back);
    EXPECT_EQ(nav.count(), 2) << "already on the list";
    EXPECT_EQ(model.navigation()->nav().forward(), std::vector<DrillRoute>{DrillRoute::toCampaign(7)})
        << "a step back past the list loses no way forward";

    // The route kept by the step back is still there to go forward to, which gives the third
    // signal.
    model.navigation()->changeNav([](NavHistory<DrillRoute>& history) { history.goForward(); });
    EXPECT_EQ(model.navigation()->nav().path, std::vector<DrillRoute>{DrillRoute::toCampaign(7)});
    EXPECT_EQ(nav.count(), 3);
}

TEST(CampaignsNavigationTest, StoringASelectionAlwaysTellsAndKeepsOtherScreens) {
    CampaignsModel model(CampaignsDependencies{});
    SignalLog selections(model.navigation(), &CampaignsNavigation::selectionsChanged);
    model.navigation()->setSelection({"c1"}, "campaigns");
    // Storing an equal selection tells again, unlike storing an equal segment.
    model.navigation()->setSelection({"c1"}, "campaigns");
    EXPECT_EQ(selections.count(), 2);
    model.navigation()->setSelection({"a3", "a4"}, "adgroups-1");
    model.navigation()->setSelection({}, "campaigns");
    EXPECT_TRUE(model.navigation()->selection("campaigns").empty());
    EXPECT_EQ(model.navigation()->selection("adgroups-1"), (std::set<std::string>{"a3", "a4"}));
    // The emptied "campaigns" selection keeps its entry beside "adgroups-1", hence two.
    EXPECT_EQ(model.navigation()->selections().size(), 2u);
}

TEST(CampaignsNavigationTest, TheKeywordScreenIsTheOpenScreensKeywordTable) {
    using KeywordScreen = CampaignsNavigation::KeywordScreen;
    // An open ad group gives its keyword table whatever the campaign's segment is, while an open
    // campaign gives one only if its own segment is keywords. In the last case campaign 7 has
    // keywords chosen but campaign 8 is open, still at the default.
    const struct {
        const char* what;
        std::vector<DrillRoute> path;
        Segment segment;  // of campaign 7
        std::optional<KeywordScreen> expected;
    } cases[] = {
        {"the campaign list", {}, Segment::keywords, std::nullopt},
        {"a campaign's ad groups", {DrillRoute::toCampaign(7)}, Segment::adGroups, std::nullopt},
        {"a campaign's keywords", {DrillRoute::toCampaign(7)}, Segment::keywords, KeywordScreen{7, std::nullopt}},
        {"an ad group",
         {DrillRoute::toCampaign(7), DrillRoute::toAdGroup(7, 9)},
         Segment::adGroups,
         KeywordScreen{7, 9}},
        {"another campaign's keywords chosen", {DrillRoute::toCampaign(8)}, Segment::keywords, std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        CampaignsModel model(CampaignsDependencies{});
        model.navigation()->setSegment(7, test.segment);
        // The whole path is put in place in one change, so a case can begin two levels deep.
        model.navigation()->changeNav([&](NavHistory<DrillRoute>& nav) { nav.show(test.path); });
        EXPECT_EQ(model.navigation()->keywordScreen(), test.expected);
    }
}

}  // namespace
}  // namespace zentor
