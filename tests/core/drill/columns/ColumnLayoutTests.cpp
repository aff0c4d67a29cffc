/*
 * Checks how drill table columns are chosen, sized, ordered and remembered. The layout tests give
 * ColumnLayout::resolve a screen kind, a width and optional user choices, then read back the shown
 * columns, those dropped for width and the final widths. The preference tests cover the text forms
 * in which such choices are stored, the operations that merge a new order into an old one, and the
 * reading of a customization document to detect a drag. The last test runs the migrations on
 * in-memory defaults, where a flag set by the first run keeps a later run from touching the
 * columns.
 */
#include "ZentorCore/drill/ColumnLayout.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace zentor;
using enum DrillColumn;

namespace {

using Columns = std::vector<DrillColumn>;

// Passes no chosen set, nothing hidden and no saved order, so the result is what a user without
// preferences sees at that width.
ColumnLayoutResult layoutAt(DrillScreenKind kind, double width, const std::map<DrillColumn, double>& saved = {},
                            const ColumnAvailability& availability = ColumnAvailability::all()) {
    return ColumnLayout::resolve(kind, false, std::nullopt, {}, std::nullopt, availability, width, false, saved);
}

}  // namespace

TEST(DrillColumnCatalogueTest, WidthsAndPriorities) {
    EXPECT_EQ(allDrillColumns().size(), 25u);
    EXPECT_EQ(DrillColumns::minWidth(adGroup), 90);
    EXPECT_EQ(DrillColumns::minWidth(cpi), 46);
    EXPECT_EQ(DrillColumns::minWidth(ttr), 44);
    EXPECT_EQ(DrillColumns::maxWidth(returnBar), 360);
    EXPECT_EQ(DrillColumns::priority(rank, DrillScreenKind::keywords), 89);
    EXPECT_EQ(DrillColumns::priority(rank, DrillScreenKind::adGroups), 82);
    EXPECT_FALSE(DrillColumns::applies(adGroup, DrillScreenKind::keywords, false));
    EXPECT_TRUE(DrillColumns::applies(adGroup, DrillScreenKind::keywords, true));
    EXPECT_EQ(ColumnLayout::columns(DrillScreenKind::campaigns, false).size(), 20u);
}

TEST(ColumnAvailabilityTest, ReasonsAndLoading) {
    ColumnAvailability none(false, false, false, false, false, "Connect RevenueCat", "Run the Rank check", false);
    EXPECT_EQ(none.reason(revenue), "Connect RevenueCat");
    EXPECT_EQ(none.reason(netProfit), "Connect RevenueCat");
    EXPECT_EQ(none.reason(rank), "Run the Rank check");
    EXPECT_FALSE(none.reason(spend));
    ColumnAvailability noProceeds(true, true, true, true, true, "x", "y", false);
    // With every source connected but no proceeds, the reason is a fixed sentence, not one of the
    // two texts passed in.
    EXPECT_EQ(noProceeds.reason(appleCut), "No proceeds data yet; reload RevenueCat");
    // Loading makes the revenue columns count as available before any data is there; share hangs
    // on the rank check and stays unavailable.
    none.revenueLoading = true;
    EXPECT_TRUE(none.isAvailable(netRoas));
    EXPECT_FALSE(none.isAvailable(share));
}

TEST(ColumnLayoutTest, WideKeywordsScreenAddsColumnsUntilOneDoesNotFit) {
    auto result = layoutAt(DrillScreenKind::keywords, 1600);
    // Extra columns that were tried and did not fit are not reported as dropped; the list is for
    // columns that were wanted.
    EXPECT_TRUE(result.droppedForWidth.empty());
    EXPECT_EQ(result.shown, (Columns{spend, installs, cpi, revenue, netProfit, returnBar, impressions, taps, ttr, match,
                                     bid, rank, share}));
    // Of 1600 points, 56 are fixed and Name takes 320, which leaves 1224 for the data columns.
    EXPECT_EQ(result.nameWidth, 320);
    EXPECT_EQ(result.width(spend), 91.5);
    EXPECT_EQ(result.width(share), 71.5);
    EXPECT_EQ(result.width(match), 70);  // never grows
}

TEST(ColumnLayoutTest, NarrowCampaignsScreenDropsLowestPriorityFirst) {
    auto result = layoutAt(DrillScreenKind::campaigns, 600);
    // The list is in order of dropping, not screen order. With 56 fixed points and Name at 272,
    // the three columns left share 272.
    EXPECT_EQ(result.droppedForWidth, (Columns{returnBar, netProfit, revenue}));
    EXPECT_EQ(result.shown, (Columns{spend, installs, cpi}));
    EXPECT_EQ(result.nameWidth, 272);
}

TEST(ColumnLayoutTest, EqualPrioritiesDropTheRightmostFirst) {
    // The width is 448: less the fixed 56 and 220 for Name, 172 remain, enough for one of the two
    // columns but not both.
    auto result = ColumnLayout::resolve(DrillScreenKind::campaigns, false, std::set<DrillColumn>{returnBar, netRoas},
                                        {}, std::nullopt, ColumnAvailability::all(), 56 + 220 + 132 + 40, false, {});
    EXPECT_EQ(result.droppedForWidth, Columns{netRoas});
    EXPECT_EQ(result.shown, Columns{returnBar});
}

TEST(ColumnLayoutTest, SavedWidthsAreClampedAndNeverGrow) {
    // The ad group flag must be true here, or adGroup would not apply. At 3000 points there is
    // plenty to hand out, so 44 and 450 show that a saved width is clamped and then left alone,
    // while spend grows.
    auto result =
        ColumnLayout::resolve(DrillScreenKind::keywords, true, std::set<DrillColumn>{ttr, adGroup, spend}, {},
                              std::nullopt, ColumnAvailability::all(), 3000, false, {{ttr, 10}, {adGroup, 1000}});
    EXPECT_EQ(result.width(ttr), 44);
    EXPECT_EQ(result.width(adGroup), 450);
    EXPECT_GT(result.width(spend), 90);
}

TEST(ColumnLayoutTest, NameWidthTakesWhatIsLeft) {
    // No growable column: only the Name column takes the rest, past its maximum.
    auto spare = ColumnLayout::resolve(DrillScreenKind::campaigns, false, std::set<DrillColumn>{status},
                                       {status, taps, impressions, ttr, avgCPT}, std::nullopt,
                                       ColumnAvailability::all(), 56 + 1000, false, {});
    EXPECT_TRUE(spare.shown.empty());
    EXPECT_EQ(spare.nameWidth, 1000);
    // An empty set means no data columns, whereas nullopt means the defaults. The true flag costs
    // 30 points: 386 - 56 - 30 = 300.
    auto tight = ColumnLayout::resolve(DrillScreenKind::campaigns, false, std::set<DrillColumn>{}, {}, std::nullopt,
                                       ColumnAvailability::all(), 56 + 30 + 300, true, {});
    EXPECT_EQ(tight.nameWidth, 300);
}

TEST(ColumnLayoutTest, ProfitJoinsDefaultsWithoutProceeds) {
    ColumnAvailability noProceeds(true, true, true, true, true, "Connect RevenueCat", "Run the Rank check", false);
    auto shown = layoutAt(DrillScreenKind::adGroups, 1200, {}, noProceeds).shown;
    EXPECT_NE(std::find(shown.begin(), shown.end(), profit), shown.end());
    // While revenue is loading, the lack of proceeds is not yet taken as final, so profit stays
    // out of the defaults.
    noProceeds.revenueLoading = true;
    shown = layoutAt(DrillScreenKind::adGroups, 1200, {}, noProceeds).shown;
    EXPECT_EQ(std::find(shown.begin(), shown.end(), profit), shown.end());
}

TEST(ColumnPrefsTest, ParseAndEncode) {
    // The prefix alone is a valid choice of no columns; text without the prefix gives no choice at
    // all.
    EXPECT_EQ(ColumnLayout::parse("v2:"), std::set<DrillColumn>{});
    EXPECT_FALSE(ColumnLayout::parse("spend,cpi"));
    EXPECT_EQ(ColumnLayout::parse("v2:spend,,nope,cpi"), (std::set<DrillColumn>{spend, cpi}));
    EXPECT_EQ(ColumnLayout::encode({spend, bid, cpi}), "v2:bid,cpi,spend");
    EXPECT_EQ(ColumnLayout::parseHidden("ttr,,x"), std::set<DrillColumn>{ttr});
    // Unlike an empty column set, an empty order counts as no saved order.
    EXPECT_FALSE(ColumnLayout::parseOrder("v1:", DrillScreenKind::campaigns));
    EXPECT_EQ(ColumnLayout::encodeOrder({cpi, spend}), "v1:cpi,spend");
    EXPECT_EQ(ColumnLayout::prefsKey(DrillScreenKind::adGroups), "campaignsColumns.v2.adGroups");
    EXPECT_EQ(ColumnLayout::widthsKey(DrillScreenKind::keywords), "campaignsWidths.v1.keywords");

    // An entry survives only with a known column and one positive number; the unknown name, the
    // negative, the word, the second colon and the blanks are skipped.
    EXPECT_EQ(ColumnLayout::parseWidths("spend:95,nope:80,cpi:-3,ttr:wide,bid:1:2,,"),
              (std::map<DrillColumn, double>{{spend, 95}}));
    EXPECT_EQ(ColumnLayout::parseWidths("spend:95,spend:100"), (std::map<DrillColumn, double>{{spend, 100}}));
    // Widths are stored as whole points: 95.5 becomes 96 and 120.4 becomes 120.
    EXPECT_EQ(ColumnLayout::encodeWidths({{spend, 95.5}, {bid, 120.4}}), "bid:120,spend:96");
}

TEST(ColumnPrefsTest, OrderOperations) {
    // Bid does not apply to campaigns and the second cpi is a repeat, so two entries remain and
    // the other 18 columns follow in default order.
    auto sanitized = ColumnLayout::sanitizeOrder({bid, cpi, spend, cpi}, DrillScreenKind::campaigns);
    EXPECT_EQ(std::find(sanitized.begin(), sanitized.end(), bid), sanitized.end());
    EXPECT_EQ(sanitized.size(), 20u);
    EXPECT_EQ((Columns{sanitized[0], sanitized[1], sanitized[2], sanitized[3]}),
              (Columns{cpi, spend, status, dailyBudget}));

    // Proceeds is not in the new order, so it keeps its second slot while the other three refill
    // theirs as roas, spend, cpi.
    EXPECT_EQ(ColumnLayout::mergeOrder({spend, proceeds, cpi, roas}, {roas, spend, cpi}),
              (Columns{roas, proceeds, spend, cpi}));
    // Unknown and repeated names are ignored, and a shown column that goes unnamed, here cpi,
    // moves to the end.
    EXPECT_EQ(ColumnLayout::reorderShown({spend, cpi, roas}, {"roas", "nope", "spend", "roas"}),
              (Columns{roas, spend, cpi}));
    EXPECT_EQ(ColumnLayout::applyOrder({spend, cpi, roas, ttr}, Columns{roas, spend}),
              (Columns{roas, spend, cpi, ttr}));
    EXPECT_EQ(ColumnLayout::applyOrder({spend, cpi}, Columns{}), (Columns{spend, cpi}));
}

TEST(ColumnPrefsTest, CustomizationAndResize) {
    // The state list is flat, a key followed by its state. A key without an explicit name loses
    // its width, as does the last key, which has no state after it.
    const char* document = R"({
        "perColumnState": [
            {"base": {"explicit": {"_0": "spend"}}}, {"currentWidth": 107.9},
            {"other": 1}, {"currentWidth": 5},
            {"base": {"explicit": {"_0": "cpi"}}}, {"currentWidth": 84},
            {"base": {"explicit": {"_0": "odd"}}}
        ],
        "columnOrder": [{"base": {"explicit": {"_0": "cpi"}}}, 3, {"base": {"explicit": {"_0": "spend"}}}]
    })";
    auto widths = ColumnLayout::columnWidths(document);
    EXPECT_EQ(widths, (std::map<std::string, double>{{"spend", 107.9}, {"cpi", 84}}));
    EXPECT_EQ(ColumnLayout::columnOrderIDs(document), (std::vector<std::string>{"cpi", "spend"}));
    EXPECT_TRUE(ColumnLayout::columnWidths("not json").empty());
    EXPECT_TRUE(ColumnLayout::columnOrderIDs("[]").empty());

    std::map<DrillColumn, double> laidOut = {{spend, 100}, {cpi, 76}};
    // A change of 7.9 points is not a drag, but cpi going from 76 to 84, a change of 8, is.
    EXPECT_FALSE(ColumnLayout::dragged({{"spend", 107.9}}, laidOut, {spend, cpi}));
    auto resized = ColumnLayout::dragged(widths, laidOut, {spend, cpi});
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->first, cpi);
    EXPECT_EQ(resized->second, 84);
}

TEST(ColumnPrefsTest, MigrationsRunOnce) {
    InMemoryDefaults empty;
    ColumnLayout::migrateImpressions(empty);
    ColumnLayout::migrateBid(empty);
    // The flags are set even when there was nothing to migrate, and no column choice is written
    // for a user who never made one.
    EXPECT_EQ(empty.value(ColumnLayout::impressionsMigrationKey), true);
    EXPECT_EQ(empty.value(ColumnLayout::bidMigrationKey), true);
    EXPECT_FALSE(empty.value("campaignsColumns.v2.keywords"));

    InMemoryDefaults chosen;
    chosen.set("campaignsColumns.v2.keywords", "v2:spend");
    // Bid is hidden by the user, so its migration must not bring it back; impressions is not
    // hidden and gets added.
    chosen.set("campaignsHidden.v1.keywords", "bid");
    chosen.set("campaignsHiddenColumns", "x");
    ColumnLayout::migrateImpressions(chosen);
    ColumnLayout::migrateBid(chosen);
    ColumnLayout::migrate(chosen);
    EXPECT_EQ(chosen.value("campaignsColumns.v2.keywords"), "v2:impressions,spend");
    EXPECT_FALSE(chosen.value("campaignsHiddenColumns"));

    // A set flag keeps a later choice as it is.
    chosen.set("campaignsColumns.v2.keywords", "v2:cpi");
    ColumnLayout::migrateImpressions(chosen);
    EXPECT_EQ(chosen.value("campaignsColumns.v2.keywords"), "v2:cpi");
}
