/*
 * Pins down how a set of totals turns into a bold summary: a segmented money bar, headline figures
 * with one large leading number, and a row of funnel steps with side facts. Each test builds
 * totals through one helper, wraps them in LookNumbers with a money-loading and a placeholder
 * flag, and compares what the BoldTotals functions return. The case tables cover net figures when
 * proceeds are known, gross figures when only revenue is, and the fallbacks when currencies differ
 * or revenue is absent or loading.
 */
#include "ZentorCore/drill/BoldTotals.h"
#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

using BoldTotals::Segment;
using BoldTotals::SegmentColor;

class BoldTotalsTest : public ::testing::Test {
    // Held as a fixture member so that it exists before a test body builds its case table and
    // lasts until the body ends; both expected and actual amounts are formatted in between.
    ScopedICULocale locale_{"en_US"};
};

// Spend 100 in `spendCurrency` over 1,000 impressions, 50 taps and 10 installs; RevenueCat
// revenue and proceeds in `revenueCurrency` when given.
DrillTotals boldTotals(std::optional<const char*> revenue, std::optional<const char*> proceeds,
                       const char* revenueCurrency = "USD", const char* spendCurrency = "USD",
                       std::int64_t impressions = 1000) {
    // Stays empty when both amounts are absent, so the totals carry no attribution at all rather
    // than a record with blank amounts. The "no revenue" cases depend on that difference.
    std::optional<AttributedMetrics> attributed;
    if (revenue || proceeds) {
        attributed.emplace();
        // The parse result is dereferenced unchecked, so callers must pass valid decimal text.
        if (revenue) attributed->revenue = *Decimal::parse(*revenue);
        if (proceeds) attributed->proceeds = *Decimal::parse(*proceeds);
        attributed->currency = revenueCurrency;
        // Set only along with an attributed amount; this count is what gives the funnel its trials
        // step in the tests below.
        attributed->trials = 4;
    }
    const DrillMetrics metrics{*Decimal::parse("100"), spendCurrency, impressions, 50, 10, 10};
    return DrillTotals(metrics, attributed, 1, 1);
}

// Goes through formatMoney instead of a literal, so the expected text follows the same locale
// rules as the segments.
std::string usd(const char* amount) { return formatMoney(*Decimal::parse(amount), "USD"); }

// Keeps the segment order, so comparing the result checks sequence as well as content.
std::vector<std::string> labelsOf(const std::vector<Segment>& segments) {
    std::vector<std::string> labels;
    for (const Segment& s : segments) labels.push_back(s.label);
    return labels;
}

// In a loss the segments add up to the spend: proceeds of 84 against 100 leave 16 uncovered, even
// though the revenue of 120 is above the spend. In a profit they add up to the revenue: for 200
// with proceeds of 140, spend takes 100, the cut 200 - 140 = 60 and the rest 140 - 100 = 40.
// Without proceeds, revenue itself is set against the spend. Differing currencies give no
// segments, but codes that differ only in letter case count as equal.
TEST_F(BoldTotalsTest, MoneyBreakdownByCase) {
    struct Case {
        const char* name;
        DrillTotals totals;
        bool loadingMoney;
        std::vector<Segment> segments;
    };
    const std::vector<Case> cases = {
        {"net loss",
         boldTotals("120", "84"),
         false,
         {{"Covered by sales", 84, usd("84"), SegmentColor::goodFill},
          {"Not covered", 16, usd("16"), SegmentColor::badFill}}},
        {"net profit",
         boldTotals("200", "140"),
         false,
         {{"Ad spend", 100, usd("100"), SegmentColor::accent},
          {"Apple & tax", 60, usd("60"), SegmentColor::text3},
          {"You keep", 40, usd("40"), SegmentColor::goodFill}}},
        {"zero net profit",
         boldTotals("140", "100"),
         false,
         {{"Ad spend", 100, usd("100"), SegmentColor::accent},
          {"Apple & tax", 40, usd("40"), SegmentColor::text3},
          {"You keep", 0, usd("0"), SegmentColor::goodFill}}},
        {"gross profit",
         boldTotals("150", std::nullopt),
         false,
         {{"Ad spend", 100, usd("100"), SegmentColor::accent}, {"Profit", 50, usd("50"), SegmentColor::goodFill}}},
        {"gross loss",
         boldTotals("30", std::nullopt),
         false,
         {{"Covered by sales", 30, usd("30"), SegmentColor::goodFill},
          {"Not covered", 70, usd("70"), SegmentColor::badFill}}},
        {"letter case only differs",
         boldTotals("150", std::nullopt, "usd"),
         false,
         {{"Ad spend", 100, formatMoney(*Decimal::parse("100"), "usd"), SegmentColor::accent},
          {"Profit", 50, formatMoney(*Decimal::parse("50"), "usd"), SegmentColor::goodFill}}},
        {"currency mismatch", boldTotals("150", std::nullopt, "EUR"), false, {}},
        {"no revenue", boldTotals(std::nullopt, std::nullopt), false, {}},
        {"profit still loading", boldTotals(std::nullopt, std::nullopt), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoldTotals::segments(LookNumbers(c.totals, c.loadingMoney, false)), c.segments);
    }
}

// A zero amount stays in segments(), as the "zero net profit" case shows, and is dropped only
// here. With proceeds of 100 against a spend of 100 the kept share is 0, so two of the three
// segments remain.
TEST_F(BoldTotalsTest, ShownSegmentsDropZeroAmounts) {
    EXPECT_EQ(labelsOf(BoldTotals::shownSegments(LookNumbers(boldTotals("140", "100"), false, false))),
              (std::vector<std::string>{"Ad spend", "Apple & tax"}));
    // Revenue equal to spend: the break-even profit has no segment.
    EXPECT_EQ(labelsOf(BoldTotals::shownSegments(LookNumbers(boldTotals("100", std::nullopt), false, false))),
              (std::vector<std::string>{"Ad spend"}));
}

// The leading figure has size 30 and the others 18. Which figure leads depends on what can be
// worked out: net profit with proceeds, profit with revenue alone, revenue when the currencies
// differ, and spend when there is no revenue.
TEST_F(BoldTotalsTest, HeadlineAndBarByCase) {
    using BoldTotals::Bar;
    using BoldTotals::Tint;
    struct Stat {
        // Checked against the id of the tile inside the stat, while the label below is compared
        // with the stat's own label.
        std::string id;
        std::string label;
        int size;
        Tint tint;
        bool placeholder;
    };
    struct Case {
        const char* name;
        LookNumbers numbers;
        std::vector<Stat> stats;
        Bar bar;
    };
    // While figures load, the net layout is used with primary tints only, so no good or bad colour
    // appears before a result is known. The "nothing loaded" case passes real amounts of 150 and
    // 100 to show that the placeholder flag wins over them.
    const std::vector<Case> cases = {
        {"net loss",
         LookNumbers(boldTotals("120", "84"), false, false),
         {{"netProfit", "Net profit", 30, Tint::bad, false},
          {"revenue", "Revenue", 18, Tint::primary, false},
          {"netRoas", "Return on ad spend", 18, Tint::primary, false}},
         Bar::segments},
        {"gross profit",
         LookNumbers(boldTotals("150", std::nullopt), false, false),
         {{"profit", "Profit", 30, Tint::good, false},
          {"revenue", "Revenue", 18, Tint::primary, false},
          {"roas", "ROAS", 18, Tint::primary, false}},
         Bar::segments},
        {"currency mismatch",
         LookNumbers(boldTotals("150", std::nullopt, "EUR"), false, false),
         {{"revenue", "Revenue", 30, Tint::primary, false}, {"spend", "Spend", 18, Tint::primary, false}},
         Bar::none},
        {"no revenue",
         LookNumbers(boldTotals(std::nullopt, std::nullopt), false, false),
         {{"spend", "Spend", 30, Tint::primary, false}},
         Bar::none},
        {"revenue loading",
         LookNumbers(boldTotals(std::nullopt, std::nullopt), true, false),
         {{"netProfit", "Net profit", 30, Tint::primary, true},
          {"revenue", "Revenue", 18, Tint::primary, true},
          {"netRoas", "Return on ad spend", 18, Tint::primary, true}},
         Bar::loadingTrack},
        {"nothing loaded",
         LookNumbers(boldTotals("150", "100"), false, true),
         {{"netProfit", "Net profit", 30, Tint::primary, true},
          {"revenue", "Revenue", 18, Tint::primary, true},
          {"netRoas", "Return on ad spend", 18, Tint::primary, true}},
         Bar::loadingTrack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stats = BoldTotals::headline(c.numbers);
        // Must stop the test on a mismatch, since the loop indexes both lists by the same counter.
        ASSERT_EQ(stats.size(), c.stats.size());
        for (std::size_t i = 0; i < stats.size(); ++i) {
            EXPECT_EQ(stats[i].tile.id, c.stats[i].id);
            EXPECT_EQ(stats[i].label, c.stats[i].label);
            EXPECT_EQ(stats[i].size, c.stats[i].size);
            EXPECT_EQ(stats[i].tint, c.stats[i].tint);
            EXPECT_EQ(stats[i].tile.isPlaceholder, c.stats[i].placeholder);
        }
        EXPECT_EQ(BoldTotals::bar(c.numbers), c.bar);
    }
}

// Steps are the plain counts in funnel order; facts are the figures shown beside them. Purchases
// appear in neither for the full totals, as the helper sets no purchase count.
TEST_F(BoldTotalsTest, FunnelStepsAndFacts) {
    using Fact = BoldTotals::FunnelFact;
    const LookNumbers full(boldTotals("150", std::nullopt), false, false);
    std::vector<std::string> steps;
    for (const TotalsTile& tile : BoldTotals::funnelSteps(full)) steps.push_back(tile.id);
    EXPECT_EQ(steps, (std::vector<std::string>{"impressions", "taps", "installs", "trials"}));
    const std::vector<Fact> facts = BoldTotals::funnelFacts(full);
    ASSERT_EQ(facts.size(), 2u);
    // The value is taken from the cpi tile itself, so this checks that the fact repeats the tile's
    // text rather than formatting its own.
    EXPECT_EQ(facts[0], (Fact{"Cost per install", full.funnelTile("cpi")->value, false}));
    // 50 taps over 1,000 impressions give 0.05.
    EXPECT_EQ(facts[1], (Fact{"Tap rate", MetricFormat::percent(0.05), false}));

    // No impressions: no tap rate.
    const auto unseen =
        BoldTotals::funnelFacts(LookNumbers(boldTotals(std::nullopt, std::nullopt, "USD", "USD", 0), false, false));
    for (const Fact& fact : unseen) EXPECT_NE(fact.label, "Tap rate");

    // Any placeholder in the funnel: no tap rate, though the counts are known.
    const LookNumbers loading(boldTotals(std::nullopt, std::nullopt), true, false);
    // Guards the premise: if loading money left no placeholder in the funnel, the loop below would
    // no longer test the rule.
    ASSERT_TRUE(std::any_of(loading.funnel.begin(), loading.funnel.end(), [](auto& t) { return t.isPlaceholder; }));
    for (const Fact& fact : BoldTotals::funnelFacts(loading)) EXPECT_NE(fact.label, "Tap rate");

    const LookNumbers placeholder(boldTotals("150", std::nullopt), false, true);
    EXPECT_EQ(BoldTotals::funnelFacts(placeholder),
              (std::vector<Fact>{{"Cost per install", "000", true}, {"Purchases", "000", true}}));

    // Without cpi, purchases and impressions there are no facts at all.
    LookNumbers bare(boldTotals(std::nullopt, std::nullopt, "USD", "USD", 0), false, false);
    // Zero impressions already rule out the tap rate, so removing these two tiles takes away the
    // remaining sources of facts.
    std::erase_if(bare.funnel, [](const TotalsTile& t) { return t.id == "cpi" || t.id == "purchases"; });
    EXPECT_TRUE(BoldTotals::funnelFacts(bare).empty());
}

}  // namespace
}  // namespace zentor
