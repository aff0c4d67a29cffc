/*
 * Exercises the header above a drilled-in campaign or ad group: crumb links, back button, status
 * chip and totals. setInput hands the header its route path, node name, status, state, totals and
 * filter flag, while the titles of ancestor crumbs and the range title are looked up in the model,
 * which is why most tests load rows before they build a header. Clicks travel the other way and
 * change the model's navigation, so their effect is read there and not from the header.
 */
#include <QLabel>
#include <QLayout>
#include <QToolButton>

#include "Zentor/campaigns/screens/ScreenHeader.h"
#include "Zentor/campaigns/screens/StatusChip.h"
#include "Zentor/campaigns/totals/TotalsHeader.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/Symbols.h"
#include "ZentorCore/text/NameMasker.h"
#include "app/campaigns/model/CampaignsFixture.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using test::CampaignsFixture;
using test::summer;
using test::winter;

// The texts of the crumb row in order: links as "link:<title>", the node as "node:<title>".
QStringList crumbTexts(const ScreenHeader& header) {
    QStringList texts;
    // findChildren walks the object tree in child order, so the result follows the order in which
    // the crumbs were added to their parent, not their position on screen.
    const QList<QWidget*> children = header.findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (child->objectName() == QStringLiteral("crumbLink")) {
            // Qt takes a single ampersand in button text as a shortcut marker, so a literal one is
            // doubled. Undoing that here lets expected titles be written as plain names. The casts
            // rely on the object names being used for these widget types alone.
            texts << "link:" +
                         static_cast<QToolButton*>(child)->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
        } else if (child->objectName() == QStringLiteral("crumbNode")) {
            texts << "node:" + static_cast<QLabel*>(child)->text();
        }
    }
    return texts;
}

// Index 0 is the link to the campaign list; the ancestors of the current node follow from index 1.
QList<QToolButton*> links(const ScreenHeader& header) {
    return header.findChildren<QToolButton*>(QStringLiteral("crumbLink"));
}

class ScreenHeaderTest : public CampaignsFixture {};

TEST_F(ScreenHeaderTest, CampaignScreenReadsCampaignsThenTheNodeAndItsChip) {
    fullLoad({summer, winter});
    ScreenHeader header(model());
    header.setInput({{DrillRoute::toCampaign(1)}, "Summer Sale", "ENABLED", RowState::paused, {}, false});
    EXPECT_EQ(crumbTexts(header), (QStringList{"link:Campaigns", "node:Summer Sale"}));
    // The paused state wins over the raw status: "ENABLED" does not reach the label.
    EXPECT_EQ(header.statusChip()->label(), "Paused");
    const auto* back = header.findChild<QToolButton*>(QStringLiteral("back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->toolTip(), "Back (Esc, Ctrl+[ or Alt+Left)");
    EXPECT_EQ(back->property(Symbols::property).toString(), "chevron.left");
    // Chevrons stand between crumbs, so two crumbs need one.
    EXPECT_EQ(header.findChildren<QLabel*>(QStringLiteral("crumbChevron")).size(), 1);
}

TEST_F(ScreenHeaderTest, AdGroupScreenLinksItsCampaignAndTheLinksSetThePath) {
    fullLoad({summer, winter});
    // setInput tells the header what to draw but does not navigate. The routes have to be opened
    // in the model too, or the clicks below would have no path to shorten.
    model().navigation()->open(DrillRoute::toCampaign(1));
    model().navigation()->open(DrillRoute::toAdGroup(1, 10));
    ScreenHeader header(model());
    header.setInput({{DrillRoute::toCampaign(1), DrillRoute::toAdGroup(1, 10)},
                     "Group 1",
                     "CAMPAIGN_ON_HOLD",
                     RowState::running,
                     {},
                     false});
    EXPECT_EQ(crumbTexts(header), (QStringList{"link:Campaigns", "link:Summer Sale", "node:Group 1"}));
    // For a running row the label comes from the raw status, with underscores turned into spaces
    // and each word capitalised.
    EXPECT_EQ(header.statusChip()->label(), "Campaign On Hold");

    links(header).at(1)->click();
    // The click cuts the path after the campaign, and the removed ad group route becomes the
    // forward history instead of being lost.
    EXPECT_EQ(model().navigation()->nav().path, (std::vector<DrillRoute>{DrillRoute::toCampaign(1)}));
    EXPECT_EQ(model().navigation()->nav().forward(), (std::vector<DrillRoute>{DrillRoute::toAdGroup(1, 10)}));

    // The header still shows its two links, since no new input was set. Going to the list moves
    // the campaign route into the forward history as well, which then holds 1 + 1 = 2 routes.
    links(header).at(0)->click();
    EXPECT_TRUE(model().navigation()->nav().path.empty());
    EXPECT_EQ(model().navigation()->nav().forward().size(), 2u);
}

TEST_F(ScreenHeaderTest, BackRemovesTheLastRouteAndDoesNothingOnTheList) {
    fullLoad({summer});
    model().navigation()->open(DrillRoute::toCampaign(1));
    model().navigation()->open(DrillRoute::toAdGroup(1, 10));
    ScreenHeader header(model());
    header.setInput({{DrillRoute::toCampaign(1), DrillRoute::toAdGroup(1, 10)},
                     "Group 1",
                     "ENABLED",
                     RowState::running,
                     {},
                     false});
    int changes = 0;
    // Connected after the two open() calls, so the counter sees the steps back and nothing else.
    QObject::connect(model().navigation(), &CampaignsNavigation::navChanged, [&changes] { ++changes; });
    header.findChild<QToolButton*>(QStringLiteral("back"))->click();
    EXPECT_EQ(model().navigation()->nav().path, (std::vector<DrillRoute>{DrillRoute::toCampaign(1)}));
    EXPECT_TRUE(model().navigation()->nav().canGoForward());
    // The button and a direct goBack() each remove one route and emit one signal, which makes 2.
    // The third call finds an empty path and must not emit, so listeners do not refresh for
    // nothing.
    header.goBack();
    EXPECT_TRUE(model().navigation()->nav().path.empty());
    EXPECT_EQ(changes, 2);
    header.goBack();
    EXPECT_EQ(changes, 2) << "an empty path stays as it is";
}

TEST_F(ScreenHeaderTest, CrumbTitlesFallBackWhenTheResultHasNoSuchNode) {
    fullLoad({summer});
    EXPECT_EQ(ScreenHeader::crumbTitle(model(), DrillRoute::toCampaign(1)), "Summer Sale");
    // Only the summer campaign is loaded, so id 99 has no row and the title becomes the generic
    // word for that level.
    EXPECT_EQ(ScreenHeader::crumbTitle(model(), DrillRoute::toCampaign(99)), "Campaign");
    EXPECT_EQ(ScreenHeader::crumbTitle(model(), DrillRoute::toAdGroup(1, 10)), "Group 1");
    EXPECT_EQ(ScreenHeader::crumbTitle(model(), DrillRoute::toAdGroup(1, 99)), "Ad group");
}

TEST_F(ScreenHeaderTest, HideNamesMasksCrumbTitles) {
    auto maskDefaults = std::make_shared<InMemoryDefaults>();
    NameMask mask(maskDefaults, LaunchOptions{true, false}, std::chrono::milliseconds(20));
    mask.setEnabled(true);
    // The mask reaches the model through its dependencies, so a new model is made with it first
    // and the rows are loaded afterwards.
    model_ = makeModel([&mask](CampaignsDependencies& deps) { deps.mask = &mask; });
    fullLoad({summer, winter});
    EXPECT_EQ(ScreenHeader::crumbTitle(model(), DrillRoute::toCampaign(2)), mask.campaign(2, "Winter"));
    EXPECT_NE(ScreenHeader::crumbTitle(model(), DrillRoute::toCampaign(2)), "Winter");
    // The fallback word passes through the mask too, under the id that was asked for, so a missing
    // node is treated like a known one.
    EXPECT_EQ(ScreenHeader::crumbTitle(model(), DrillRoute::toCampaign(99)), mask.campaign(99, "Campaign"));
    EXPECT_EQ(ScreenHeader::crumbTitle(model(), DrillRoute::toAdGroup(1, 99)), mask.adGroup(99, "Ad group"));

    // The node's name comes masked; it is drawn in the secondary colour while names are hidden.
    ScreenHeader header(model());
    header.setLook(AppLook::calm);
    header.setInput({{DrillRoute::toCampaign(2)}, mask.campaign(2, "Winter"), "ENABLED", RowState::running, {}, false});
    const auto* node = header.findChild<QLabel*>(QStringLiteral("crumbNode"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->palette().color(QPalette::WindowText), header.theme().text2);
}

TEST_F(ScreenHeaderTest, TotalsShowTheInputAndRevenueLoading) {
    fullLoad({summer});
    ScreenHeader header(model());
    DrillTotals totals;
    // A non-default spend makes the totals comparison meaningful: default totals would be equal
    // even if the header dropped its input.
    totals.metrics.spend = *Decimal::parse("5");
    header.setInput({{DrillRoute::toCampaign(1)}, "Summer Sale", "ENABLED", RowState::running, totals, true});
    const TotalsViewInput& shown = header.totalsHeader()->input();
    EXPECT_EQ(shown.totals, totals);
    EXPECT_TRUE(shown.filteredCaption);
    EXPECT_FALSE(shown.placeholder);
    EXPECT_FALSE(shown.loadingMoney) << "RevenueCat is not configured";
    // The range title is not part of setInput; it comes from the model's range, worked out for the
    // fixture's current time.
    EXPECT_EQ(shown.rangeTitle, model().range()->rangeSpec().title(clock.now()));
}

TEST_F(ScreenHeaderTest, RangeTitleOfACustomRangeIsResolvedForToday) {
    const TimePoint today = *Days::parse("2026-03-10");
    model().range()->setRangeSpec(
        ReportRangeSpec::custom(*Days::parse("2026-03-01"), *Days::parse("2026-03-05"), today));
    EXPECT_EQ(ScreenHeader::rangeTitle(model()), "2026-03-01 to 2026-03-05");
    model().range()->setRangeSpec(
        ReportRangeSpec::custom(*Days::parse("2026-03-04"), *Days::parse("2026-03-04"), today));
    // A range that starts and ends on the same day collapses to a single date.
    EXPECT_EQ(ScreenHeader::rangeTitle(model()), "2026-03-04");
    model().range()->setRangeSpec(
        ReportRangeSpec::custom(*Days::parse("2026-03-08"), *Days::parse("2026-03-20"), today));
    // The chosen end, 20 March, lies after today, so the title stops at 10 March. rangeTitle gets
    // no date of its own, so this also depends on the fixture's clock standing on that day.
    EXPECT_EQ(ScreenHeader::rangeTitle(model()), "2026-03-08 to 2026-03-10");
    model().range()->setRangeSpec(ReportRangeSpec{});
    EXPECT_EQ(ScreenHeader::rangeTitle(model()), "Last 7 days");
}

TEST_F(ScreenHeaderTest, LooksSetSpacingAndPadding) {
    fullLoad({summer});
    ScreenHeader header(model());
    header.setLook(AppLook::classic);
    EXPECT_EQ(header.layout()->spacing(), 8);
    EXPECT_EQ(header.layout()->contentsMargins(), QMargins(14, 10, 14, 10));
    header.setLook(AppLook::bold);
    EXPECT_EQ(header.layout()->spacing(), 12);
    EXPECT_EQ(header.layout()->contentsMargins(), QMargins(20, 12, 20, 12));
    // The header passes its look on to the nested totals header, so one setLook call is enough for
    // both.
    EXPECT_EQ(header.totalsHeader()->look(), AppLook::bold);
}

}  // namespace
}  // namespace zentor
