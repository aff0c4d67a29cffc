#include "ZentorCore/drill/LookNumbers.h"
#include "ZentorCore/drill/MetricFormat.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

class LookNumbersTest : public ::testing::Test {
    ScopedICULocale locale_{"en_US"};
};

// Fills only the metrics and the trial count, leaving revenue unset. The install count goes into
// both install fields, and an empty trial count means unknown, not zero.
DrillTotals funnelTotals(std::int64_t impressions, std::int64_t taps, std::int64_t installs,
                         std::optional<std::int64_t> trials) {
    DrillTotals totals;
    totals.metrics = DrillMetrics{*Decimal::parse("100"), "USD", impressions, taps, installs, installs};
    totals.trials = trials;
    return totals;
}

TotalsTile tileOf(const char* id, const char* label) {
    TotalsTile tile;
    tile.id = id;
    tile.label = label;
    return tile;
}

std::vector<std::string> idsOf(const std::vector<TotalsTile>& tiles) {
    std::vector<std::string> ids;
    for (const TotalsTile& tile : tiles) ids.push_back(tile.id);
    return ids;
}

// A rate needs two adjacent steps in forward order, a divisor above zero and a known count for the
// target. The valid cases are 50 / 1000 = 0.05, 10 / 50 = 0.2 and 10 / 40 = 0.25. A zero divisor
// gives no rate even when the later step has a count.
TEST_F(LookNumbersTest, StepRatesOnlyBetweenNeighboursWithSomethingToDivideBy) {
    struct Case {
        const char* name;
        DrillTotals totals;
        const char* from;
        const char* to;
        std::optional<LookNumbers::StepRate> expected;
    };
    const std::string quarter = MetricFormat::percent(0.25);
    const std::vector<Case> cases = {
        {"impressions to taps", funnelTotals(1000, 50, 10, std::nullopt), "impressions", "taps",
         LookNumbers::StepRate{MetricFormat::percent(0.05), MetricFormat::percent(0.05) + " tap"}},
        {"no impressions", funnelTotals(0, 5, 1, std::nullopt), "impressions", "taps", std::nullopt},
        {"taps to installs", funnelTotals(1000, 50, 10, std::nullopt), "taps", "installs",
         LookNumbers::StepRate{MetricFormat::percent(0.2), MetricFormat::percent(0.2) + " install"}},
        {"no taps", funnelTotals(1000, 0, 0, std::nullopt), "taps", "installs", std::nullopt},
        {"installs to trials", funnelTotals(1000, 50, 40, 10), "installs", "trials",
         LookNumbers::StepRate{quarter, quarter + " start a trial"}},
        {"no installs", funnelTotals(1000, 50, 0, 10), "installs", "trials", std::nullopt},
        {"no trial count", funnelTotals(1000, 50, 40, std::nullopt), "installs", "trials", std::nullopt},
        {"not neighbours", funnelTotals(1000, 50, 40, 10), "impressions", "installs", std::nullopt},
        {"backwards", funnelTotals(1000, 50, 40, 10), "taps", "impressions", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LookNumbers numbers(c.totals, false, false);
        EXPECT_EQ(numbers.stepRate(c.from, c.to), c.expected);
    }
    // The other expected texts come from the same formatter as the results, so this literal fixes
    // what a percentage looks like.
    EXPECT_EQ(quarter, "25%");
}

TEST_F(LookNumbersTest, LookUpsFollowTileOrderNotIdOrder) {
    DrillTotals totals = funnelTotals(1000, 50, 10, std::nullopt);
    LookNumbers numbers(totals, false, false);
    // Overwriting the lists makes the look-ups independent of what the totals would produce, and
    // allows a duplicate id in the funnel.
    numbers.tiles = {tileOf("spend", "Spend"), tileOf("profit", "Profit"), tileOf("netProfit", "Net profit")};
    numbers.funnel = {tileOf("taps", "Taps"), tileOf("taps", "Taps again")};

    // Asks for netProfit first, yet gets profit, because the first tile in the list that matches
    // any of the ids wins.
    EXPECT_EQ(numbers.tile({"netProfit", "profit"})->id, "profit");
    EXPECT_EQ(numbers.tile({"roas"}), std::nullopt);
    // With two tiles sharing an id, the earlier one is returned.
    EXPECT_EQ(numbers.funnelTile("taps")->label, "Taps");
    EXPECT_EQ(numbers.funnelTile("cpi"), std::nullopt);
    EXPECT_TRUE(numbers.hasNetProfit());
    // Removes the netProfit tile, which shows that the answer is read from the current list and
    // not stored at construction.
    numbers.tiles.pop_back();
    EXPECT_FALSE(numbers.hasNetProfit());
}

TEST_F(LookNumbersTest, PlaceholderTilesIgnoreTheTotalsButKeepThem) {
    const DrillTotals totals = funnelTotals(1000, 50, 10, 4);
    const LookNumbers numbers(totals, false, true);
    EXPECT_EQ(idsOf(numbers.tiles), (std::vector<std::string>{"spend", "revenue", "apple", "netProfit", "netRoas"}));
    EXPECT_EQ(idsOf(numbers.funnel),
              (std::vector<std::string>{"impressions", "taps", "installs", "trials", "purchases", "cpi"}));
    EXPECT_EQ(numbers.tiles[2].label, "Apple & tax");
    EXPECT_EQ(numbers.tiles[4].value, "0.00\u00D7");
    EXPECT_EQ(numbers.funnel[5].label, "Cost per install");
    for (const auto* list : {&numbers.tiles, &numbers.funnel}) {
        for (const TotalsTile& tile : *list) {
            SCOPED_TRACE(tile.id);
            EXPECT_TRUE(tile.isPlaceholder);
            EXPECT_EQ(tile.tone, TotalsTile::Tone::neutral);
            EXPECT_EQ(tile.help, "Loading…");
            EXPECT_EQ(tile.value, tile.id == "netRoas" ? "0.00\u00D7" : list == &numbers.tiles ? "$0.00" : "000");
            EXPECT_EQ(tile.group, list == &numbers.tiles ? TotalsTile::Group::money : TotalsTile::Group::funnel);
        }
    }
    EXPECT_EQ(numbers.totals, totals);
    // Still computed from the kept totals, 50 / 1000, although the tiles around it are
    // placeholders.
    EXPECT_EQ(numbers.stepRate("impressions", "taps")->caption, "5% tap");
}

TEST_F(LookNumbersTest, RealTilesComeFromTheTotals) {
    const DrillTotals totals = funnelTotals(1000, 50, 10, std::nullopt);
    // Both loading states are compared with what the totals return for the same flag, so the flag
    // must be passed on unchanged to both lists.
    for (bool loading : {false, true}) {
        SCOPED_TRACE(loading);
        const LookNumbers numbers(totals, loading, false);
        EXPECT_EQ(numbers.tiles, totals.moneyTiles(loading));
        EXPECT_EQ(numbers.funnel, totals.funnelTiles(loading));
    }
}

}  // namespace
}  // namespace zentor
