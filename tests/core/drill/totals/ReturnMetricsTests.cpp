/*
 * Tests the figures that set one row's spend against its revenue and proceeds: ratios, profit, the
 * store's cut, a bar fraction with a level, and the texts for them. Revenue and proceeds are
 * optional, and an absent amount is kept apart from a zero one throughout. Ratios and profits need
 * matching currencies, while the tooltip adapts its wording to whichever amounts exist.
 */
#include "ZentorCore/drill/ReturnMetrics.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zentor;

namespace {

class ReturnMetricsTest : public ::testing::Test {
    // Amounts are checked as literal strings, so the locale must hold for the whole test.
    ScopedICULocale locale_{"en_US"};
};

std::optional<Decimal> returnDec(const char* text) { return Decimal::parse(text); }

// A null pointer stands for an absent amount. The revenue currency is left out, so it falls back
// to the spend currency.
ReturnMetrics usd(const char* spend, const char* revenue, const char* proceeds) {
    return ReturnMetrics(*returnDec(spend), revenue ? returnDec(revenue) : std::nullopt,
                         proceeds ? returnDec(proceeds) : std::nullopt, "USD", std::nullopt);
}

}  // namespace

TEST_F(ReturnMetricsTest, ProfitableRowWithCurrenciesDifferingOnlyInCase) {
    ReturnMetrics m(100, returnDec("150"), std::nullopt, "USD", "usd");
    ASSERT_TRUE(m.roas());
    EXPECT_DOUBLE_EQ(*m.roas(), 1.5);
    EXPECT_EQ(m.level(), ReturnMetrics::Level::good);
    EXPECT_EQ(m.profitText(), "+$50.00");
    EXPECT_EQ(m.roasText(), "1.50×");
    EXPECT_EQ(m.tooltip(), "Spent $100.00, earned $150.00 (1.50×)");
}

// Spend in dollars cannot be set against revenue in euros, but revenue and proceeds share a
// currency, so the cut of 40 - 30 = 10 still holds. The tooltip then lists the amounts without a
// ratio.
TEST_F(ReturnMetricsTest, DisagreeingCurrenciesFormNoRatioButKeepTheCut) {
    ReturnMetrics m(100, returnDec("40"), returnDec("30"), "USD", "EUR");
    EXPECT_FALSE(m.roas());
    EXPECT_FALSE(m.netRoas());
    EXPECT_FALSE(m.profit());
    EXPECT_FALSE(m.netProfit());
    EXPECT_FALSE(m.barFraction());
    EXPECT_FALSE(m.returnIsZero());
    EXPECT_EQ(m.profitText(), "—");
    EXPECT_EQ(m.netProfitText(), "—");
    EXPECT_EQ(m.appleCut(), returnDec("10"));
    EXPECT_EQ(m.appleCutText(), "€10.00");
    EXPECT_EQ(m.tooltip(), "Spent $100.00, earned €40.00, you keep €30.00");
}

TEST_F(ReturnMetricsTest, AbsentRevenueCurrencyTakesTheSpendCurrency) {
    ReturnMetrics m(10, returnDec("5"), std::nullopt, "EUR", std::nullopt);
    EXPECT_EQ(m.revenueCurrency, "EUR");
    EXPECT_EQ(m.revenueText(), "€5.00");
    EXPECT_EQ(m.profitText(), "\u2212€5.00");
}

// A spend of zero leaves nothing to divide by, so there is no ratio and no bar, and the tooltip
// leads with the earnings.
TEST_F(ReturnMetricsTest, NothingSpent) {
    auto m = usd("0", "20", nullptr);
    EXPECT_FALSE(m.roas());
    EXPECT_FALSE(m.barFraction());
    EXPECT_EQ(m.tooltip(), "Earned $20.00, nothing spent");
    EXPECT_EQ(usd("0", "20", "14").tooltip(), "Earned $20.00, you keep $14.00, nothing spent");
}

// A known return of zero gives an empty bar, 0.0, but no ratio. With the amounts missing
// altogether, as in the next test, there is no bar fraction either.
TEST_F(ReturnMetricsTest, ZeroReturn) {
    auto m = usd("10", "0", "0");
    EXPECT_FALSE(m.roas());
    EXPECT_FALSE(m.netRoas());
    EXPECT_TRUE(m.returnIsZero());
    EXPECT_EQ(m.barFraction(), 0.0);
    EXPECT_EQ(m.tooltip(), "Spent $10.00, no revenue attributed");
}

TEST_F(ReturnMetricsTest, NoRevenueCatNumbers) {
    auto m = usd("10", nullptr, nullptr);
    EXPECT_FALSE(m.returnIsZero());
    EXPECT_FALSE(m.barFraction());
    EXPECT_FALSE(m.barLevel());
    EXPECT_EQ(m.revenueText(), "—");
    EXPECT_EQ(m.proceedsText(), "—");
    EXPECT_EQ(m.tooltip(), "Spent $10.00; no RevenueCat data");
}

TEST_F(ReturnMetricsTest, BarPrefersProceedsAndClamps) {
    auto high = usd("100", "300", "210");
    // Proceeds give 210 / 100 = 2.1, cut to a full bar; overflows() keeps the fact that the value
    // went beyond it.
    EXPECT_EQ(high.barFraction(), 1.0);
    EXPECT_TRUE(high.overflows());
    EXPECT_EQ(high.barLevel(), ReturnMetrics::Level::good);
    EXPECT_EQ(high.tooltip(), "Spent $100.00, earned $300.00, you keep $210.00 (2.10×)");

    auto low = usd("100", "60", "42");
    EXPECT_DOUBLE_EQ(*low.barFraction(), 0.42);
    // The two levels use different amounts: 60 / 100 from revenue is partial, while the bar's 42 /
    // 100 from proceeds is poor.
    EXPECT_EQ(low.level(), ReturnMetrics::Level::partial);
    EXPECT_EQ(low.barLevel(), ReturnMetrics::Level::poor);
    EXPECT_FALSE(low.overflows());
}

// Proceeds of 5 on a spend of 10 would give 0.5, but the net ratio also requires revenue that is
// present and above zero.
TEST_F(ReturnMetricsTest, ProceedsWithoutPositiveRevenueHaveNoNetRoas) {
    EXPECT_FALSE(usd("10", nullptr, "5").netRoas());
    EXPECT_FALSE(usd("10", "0", "5").netRoas());
}

TEST_F(ReturnMetricsTest, BreakEvenReadsPlusZero) {
    auto m = usd("25", "25", nullptr);
    EXPECT_EQ(m.profitText(), "+$0.00");
}

// The lower bounds are inclusive: 1.0 is good and 0.5 partial. Ratios below 10 show two decimals
// and those from 10 up show one, so 1.234 reads 1.23 and 12.34 reads 12.3.
TEST(ReturnMetricsLevelTest, ThresholdsAndRatioTexts) {
    EXPECT_EQ(ReturnMetrics::level(1.0), ReturnMetrics::Level::good);
    EXPECT_EQ(ReturnMetrics::level(0.5), ReturnMetrics::Level::partial);
    EXPECT_EQ(ReturnMetrics::level(0.4999), ReturnMetrics::Level::poor);
    EXPECT_EQ(ReturnMetrics::roasText(std::nullopt), "—");
    EXPECT_EQ(ReturnMetrics::roasText(0.5), "0.50×");
    EXPECT_EQ(ReturnMetrics::roasText(1.234), "1.23×");
    EXPECT_EQ(ReturnMetrics::roasText(12.34), "12.3×");
    EXPECT_EQ(ReturnMetrics::roasText(10.0), "10.0×");
}
