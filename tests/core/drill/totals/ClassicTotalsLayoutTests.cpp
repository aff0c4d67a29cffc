/*
 * Checks how the classic layout splits totals into a money group and a funnel group for a given
 * width. ClassicTotalsLayout::make takes the input, the available width, the narrow limit and
 * whether the funnel is open. When wide, the funnel sits beside the money; when narrow, it moves
 * behind a button and its tiles appear only while open. Placeholder input replaces both groups
 * with fixed tiles.
 */
#include "ZentorCore/drill/ClassicTotalsLayout.h"
#include "helpers/TotalsInputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentor {
namespace {

std::vector<std::string> labels(const std::vector<TotalsTile>& tiles) {
    std::vector<std::string> names;
    for (const TotalsTile& tile : tiles) names.push_back(tile.label);
    return names;
}

using test::totalsWithFunnel;

TEST(ClassicTotalsLayoutTest, PlaceholderTilesStandInWhateverTheTotalsHold) {
    const std::vector<TotalsTile> money = TotalsTile::placeholders(TotalsTile::Group::money);
    const std::vector<TotalsTile> funnel = TotalsTile::placeholders(TotalsTile::Group::funnel);
    EXPECT_EQ(labels(money), (std::vector<std::string>{"Spend", "Revenue", "Apple & tax", "Net profit", "Net ROAS"}));
    EXPECT_EQ(labels(funnel), (std::vector<std::string>{"Impressions", "Taps", "TTR", "Installs", "Tap\u2192install",
                                                        "CPI", "Trials", "Purchases"}));
    // Iterates over pointers so that the address tells the groups apart when the expected value is
    // chosen.
    for (const auto* group : {&money, &funnel}) {
        for (const TotalsTile& tile : *group) {
            EXPECT_EQ(tile.id, tile.label);
            EXPECT_EQ(tile.help, "Loading\u2026");
            EXPECT_EQ(tile.tone, TotalsTile::Tone::neutral);
            EXPECT_TRUE(tile.isPlaceholder);
            EXPECT_EQ(tile.value, group == &money ? "$0.00" : "000");
        }
    }

    // The input has real funnel figures, so equality with the fixed tiles shows that the flag
    // overrides them.
    TotalsViewInput input = totalsWithFunnel();
    input.placeholder = true;
    const ClassicTotalsLayout layout = ClassicTotalsLayout::make(input, 900, 700, false);
    EXPECT_EQ(layout.money, money);
    EXPECT_EQ(layout.funnelGroup, funnel);
}

// A width equal to the limit still counts as wide: 700 keeps the funnel group, while 699.5 folds
// it.
TEST(ClassicTotalsLayoutTest, NarrowStrictlyBelowTheLimitFoldsTheFunnel) {
    const TotalsViewInput input = totalsWithFunnel();
    const std::vector<TotalsTile> funnel = input.totals.funnelTiles(false);
    // An empty funnel would make the wide and open checks below pass without telling anything.
    ASSERT_FALSE(funnel.empty());
    EXPECT_TRUE(ClassicTotalsLayout::isNarrow(699.5, 700));
    EXPECT_FALSE(ClassicTotalsLayout::isNarrow(700, 700));

    const ClassicTotalsLayout wide = ClassicTotalsLayout::make(input, 700, 700, true);
    EXPECT_EQ(wide.money, input.totals.moneyTiles(false));
    EXPECT_EQ(wide.funnelGroup, funnel);
    EXPECT_FALSE(wide.funnelButton);
    EXPECT_TRUE(wide.openFunnel.empty()) << "an open funnel has no effect while wide";

    // Folded and closed, the tiles are in neither list; only the button shows that a funnel
    // exists.
    const ClassicTotalsLayout closed = ClassicTotalsLayout::make(input, 699.5, 700, false);
    EXPECT_TRUE(closed.funnelGroup.empty());
    EXPECT_TRUE(closed.funnelButton);
    EXPECT_TRUE(closed.openFunnel.empty());

    const ClassicTotalsLayout open = ClassicTotalsLayout::make(input, 699.5, 700, true);
    EXPECT_TRUE(open.funnelButton);
    EXPECT_EQ(open.openFunnel, funnel);
}

// With nothing to unfold, the button is left out at 300 as well as at 900, even though the open
// flag is set. The money group still has its spend tile, although nothing was spent.
TEST(ClassicTotalsLayoutTest, EmptyFunnelShowsNoButtonEvenWhenNarrow) {
    const TotalsViewInput input;  // no impressions, taps, installs or spend
    ASSERT_TRUE(input.totals.funnelTiles(false).empty());
    for (double width : {300.0, 900.0}) {
        const ClassicTotalsLayout layout = ClassicTotalsLayout::make(input, width, 700, true);
        EXPECT_FALSE(layout.funnelButton) << width;
        EXPECT_TRUE(layout.funnelGroup.empty()) << width;
        EXPECT_TRUE(layout.openFunnel.empty()) << width;
        EXPECT_EQ(labels(layout.money), (std::vector<std::string>{"Spend"}));
    }
}

// The loading flag must reach both groups, since funnel tiles are built with it too.
TEST(ClassicTotalsLayoutTest, LoadingMoneyAndCaptionPassThrough) {
    TotalsViewInput input = totalsWithFunnel();
    input.loadingMoney = true;
    input.filteredCaption = true;
    const ClassicTotalsLayout layout = ClassicTotalsLayout::make(input, 900, 700, false);
    EXPECT_TRUE(layout.caption);
    EXPECT_EQ(layout.money, input.totals.moneyTiles(true));
    EXPECT_EQ(layout.funnelGroup, input.totals.funnelTiles(true));
    // Fresh input leaves the caption off, which shows that the true value above came from the
    // flag.
    EXPECT_FALSE(ClassicTotalsLayout::make(totalsWithFunnel(), 900, 700, false).caption);
}

}  // namespace
}  // namespace zentor
