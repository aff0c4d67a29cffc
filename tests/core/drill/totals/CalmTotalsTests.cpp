/*
 * Checks the calm summary, which lays the money tiles out as a row of labelled figures and the
 * funnel as steps joined by connectors. Totals are wrapped in LookNumbers, and kpiItems and
 * flowSteps then pick, order and shade the tiles found there. The tests compare literal en_US
 * texts, so they also fix signs, decimals and the multiplication sign. Connector width is tested
 * apart, as it depends only on the caption.
 */
#include "ZentorCore/drill/CalmTotals.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

using CalmTotals::KPIItem;
using CalmTotals::Shade;

class CalmTotalsTest : public ::testing::Test {
    // The expected amounts below are literal strings such as "$100.00", so the locale has to be in
    // place for the whole test body.
    ScopedICULocale locale_{"en_US"};
};

// Revenue decides whether there is any attribution: proceeds given without revenue are dropped
// along with the rest of the record.
DrillTotals moneyTotals(const char* spend, std::optional<const char*> revenue, std::optional<const char*> proceeds) {
    AttributedMetrics attributed;
    if (revenue) attributed.revenue = *Decimal::parse(*revenue);
    if (proceeds) attributed.proceeds = *Decimal::parse(*proceeds);
    attributed.currency = "USD";
    const DrillMetrics metrics{*Decimal::parse(spend), "USD", 1000, 50, 10, 10};
    return DrillTotals(metrics, revenue ? std::optional(attributed) : std::nullopt, 1, 1);
}

// The fields a case checks, one line per item.
struct Expected {
    std::string id;
    std::string label;
    std::string value;
    Shade shade;
    // Empty for items that are not a return ratio, and also for the ratio item while it is a
    // placeholder.
    std::optional<double> ratio;
    // Separate from the ratio: the placeholder return item keeps its meter although it has no
    // ratio to show.
    bool withMeter;
};

// A loss of 40 - 100 gives a bad-shaded 60 with a minus sign and a ratio of 0.4. With revenue of
// 300 and proceeds of 210, the cut is 90, the net profit 210 - 100 = 110 and the ratio 210 / 100 =
// 2.1, taken from proceeds rather than revenue.
TEST_F(CalmTotalsTest, KPIItemsFollowTheTilesThereAre) {
    struct Case {
        const char* name;
        LookNumbers numbers;
        std::vector<Expected> expected;
    };
    const std::vector<Case> cases = {
        {"spend only",
         LookNumbers(moneyTotals("100", std::nullopt, std::nullopt), false, false),
         {{"spend", "Spend", "$100.00", Shade::plain, std::nullopt, false}}},
        {"gross loss",
         LookNumbers(moneyTotals("100", "40", std::nullopt), false, false),
         {{"spend", "Spend", "$100.00", Shade::plain, std::nullopt, false},
          {"revenue", "Revenue", "$40.00", Shade::plain, std::nullopt, false},
          {"profit", "Profit", "\u2212$60.00", Shade::bad, std::nullopt, false},
          {"roas", "ROAS", "0.40\u00D7", Shade::plain, 0.4, true}}},
        {"net profit",
         LookNumbers(moneyTotals("100", "300", "210"), false, false),
         {{"spend", "Spend", "$100.00", Shade::plain, std::nullopt, false},
          {"revenue", "Revenue", "$300.00", Shade::plain, std::nullopt, false},
          {"apple", "Apple & tax", "\u2212$90.00", Shade::muted, std::nullopt, false},
          {"netProfit", "Net profit", "+$110.00", Shade::good, std::nullopt, false},
          {"netRoas", "Return on ad spend", "2.10\u00D7", Shade::plain, 2.1, true}}},
        // Loading: no minus sign and no colours but the muted share; the net label.
        {"placeholder",
         LookNumbers(moneyTotals("100", std::nullopt, std::nullopt), false, true),
         {{"spend", "Spend", "$0.00", Shade::plain, std::nullopt, false},
          {"revenue", "Revenue", "$0.00", Shade::plain, std::nullopt, false},
          {"apple", "Apple & tax", "$0.00", Shade::muted, std::nullopt, false},
          {"netProfit", "Net profit", "$0.00", Shade::plain, std::nullopt, false},
          {"netRoas", "Return on ad spend", "0.00\u00D7", Shade::plain, std::nullopt, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<KPIItem> items = CalmTotals::kpiItems(c.numbers);
        // Ends the test on a length mismatch, before the loop can index past the shorter list.
        ASSERT_EQ(items.size(), c.expected.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(c.expected[i].id);
            EXPECT_EQ(items[i].id, c.expected[i].id);
            EXPECT_EQ(items[i].label, c.expected[i].label);
            EXPECT_EQ(items[i].value, c.expected[i].value);
            EXPECT_EQ(items[i].shade, c.expected[i].shade);
            EXPECT_EQ(items[i].withMeter, c.expected[i].withMeter);
            // Both sides must agree on having a ratio before either is dereferenced below.
            ASSERT_EQ(items[i].ratio.has_value(), c.expected[i].ratio.has_value());
            if (items[i].ratio) {
                EXPECT_DOUBLE_EQ(*items[i].ratio, *c.expected[i].ratio);
            }
            // The expected flag comes from the case name, so renaming the "placeholder" case or
            // adding another loading case means changing this line too.
            EXPECT_EQ(items[i].placeholder, std::string(c.name) == "placeholder");
            EXPECT_FALSE(items[i].help.empty());
        }
    }
}

// The cost tile is filtered out, and the order comes from the funnel rather than from the list
// handed in.
TEST_F(CalmTotalsTest, FlowStepsInFunnelOrderWithoutRatiosOrCost) {
    const LookNumbers placeholder(DrillTotals(), false, true);
    std::vector<std::string> ids;
    for (const TotalsTile& tile : CalmTotals::flowSteps(placeholder)) ids.push_back(tile.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"impressions", "taps", "installs", "trials", "purchases"}));

    LookNumbers some(DrillTotals(), false, false);
    // The indexes rely on the placeholder funnel order, with installs third and cpi last. The list
    // is deliberately out of order, and flowSteps must still put impressions before installs.
    some.funnel = {placeholder.funnel[5], placeholder.funnel[2], placeholder.funnel[0]};  // cpi, installs, impressions
    ids.clear();
    for (const TotalsTile& tile : CalmTotals::flowSteps(some)) ids.push_back(tile.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"impressions", "installs"}));
}

// No caption gives 28, up to 14 characters give 96, and the fifteenth character moves the width to
// 124.
TEST(CalmConnector, WidthByCaptionLengthInCharacters) {
    EXPECT_EQ(CalmTotals::connectorWidth(std::nullopt), 28);
    EXPECT_EQ(CalmTotals::connectorWidth("5% tap"), 96);
    EXPECT_EQ(CalmTotals::connectorWidth("12345678901234"), 96);
    EXPECT_EQ(CalmTotals::connectorWidth("123456789012345"), 124);
    // 14 characters, 16 bytes.
    EXPECT_EQ(CalmTotals::connectorWidth("\u2212234567890123\u00D7"), 96);
}

}  // namespace
}  // namespace zentor
