/*
 * Checks the money and funnel cards of the bold look by building them from fixed sample totals and
 * inspecting the widgets that result. The tests turn DrillTotals into LookNumbers, hand these to a
 * card with a bold theme, and place it in a test::Host of a chosen width, since layout and
 * visibility are read from the hosted card. Child widgets are found by object name and type, so
 * those names are part of what is pinned down. Window grabs serve for one colour check and go to
 * test::keepGrab.
 */
#include <QLabel>

#include "Zentor/campaigns/totals/BoldFunnelCard.h"
#include "Zentor/campaigns/totals/BoldMoneyCard.h"
#include "Zentor/campaigns/totals/LoadingValue.h"
#include "Zentor/campaigns/totals/PlaceholderValue.h"
#include "app/campaigns/totals/TotalsGrab.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

class BoldCardsView : public ::testing::Test {
    // GoogleTest builds a new fixture object for each test, so en_US is held for the whole test
    // body. Expected texts such as "5%" depend on it.
    ScopedICULocale locale_{"en_US"};
};

// Spend 100 USD over 1,000 impressions, 50 taps and 10 installs, with RevenueCat revenue and
// proceeds when given.
DrillTotals boldCardTotals(std::optional<const char*> revenue, std::optional<const char*> proceeds) {
    std::optional<AttributedMetrics> attributed;
    // Without revenue the whole optional stays empty, so proceeds given alone are ignored, along
    // with the currency, trials and purchases.
    if (revenue) {
        attributed.emplace();
        attributed->revenue = *Decimal::parse(*revenue);
        if (proceeds) attributed->proceeds = *Decimal::parse(*proceeds);
        attributed->currency = "USD";
        attributed->trials = 4;
        attributed->purchases = 2;
    }
    return DrillTotals(DrillMetrics{*Decimal::parse("100"), "USD", 1000, 50, 10, 10}, attributed, 1, 1);
}

LookTheme boldTheme(ColorScheme scheme = ColorScheme::light) { return AppLooks::theme(AppLook::bold, scheme); }

// Works for both std::vector and QList. The order of the widgets is kept, so comparing the result
// with a list of names checks their order as well as their presence.
template <typename Widgets>
std::vector<std::string> namesOf(const Widgets& widgets) {
    std::vector<std::string> names;
    for (const QWidget* w : widgets) names.push_back(w->objectName().toStdString());
    return names;
}

TEST_F(BoldCardsView, MoneyBarSplitsTheWidthByAmountsWithALegendPerPart) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // Revenue 200, proceeds 140: spend 100, Apple 60, kept 40.
        test::Host host(new BoldMoneyCard(LookNumbers(boldCardTotals("200", "140"), false, false), boldTheme(scheme),
                                          "Last 7 days"),
                        640, scheme);
        auto* card = static_cast<BoldMoneyCard*>(host.child);
        EXPECT_EQ(namesOf(card->statBlocks()), (std::vector<std::string>{"netProfit", "revenue", "netRoas"}));
        ASSERT_NE(card->bar(), nullptr);
        EXPECT_EQ(card->bar()->height(), BoldMoneyCard::barHeight);
        // 640 less 2 × 18 padding less two 2-point gaps, shared 100 : 60 : 40.
        const QList<QWidget*> parts = card->bar()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // The search above takes direct children only, so widgets nested inside a part are not
        // counted. The parts are indexed next, which needs exactly three.
        ASSERT_EQ(parts.size(), 3);
        EXPECT_NEAR(parts[0]->width(), 600 * 0.5, 1);
        EXPECT_NEAR(parts[1]->width(), 600 * 0.3, 1);
        EXPECT_NEAR(parts[2]->width(), 600 * 0.2, 1);
        ASSERT_NE(card->legend(), nullptr);
        EXPECT_EQ(card->legend()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 3);
        // The bar's first part is drawn in the accent.
        const QImage image = host.window.grab().toImage();
        // The centre is in the part's own coordinates, so it is mapped to the window that the
        // image was grabbed from.
        const QPoint inSpend = parts[0]->mapTo(&host.window, parts[0]->rect().center());
        EXPECT_TRUE(test::colorsNear(image.pixelColor(inSpend), test::shownColor(boldTheme(scheme).accent, scheme)));
        test::keepGrab(image, std::string("bold-money-") + (scheme == ColorScheme::light ? "light" : "dark"));
    }
}

TEST_F(BoldCardsView, MoneyHeadlineSizesAndWhatFollowsIt) {
    struct Case {
        const char* name;
        LookNumbers numbers;
        std::vector<std::string> blocks;
        const char* bar;  // object name, or null
        bool legend;
    };
    // Gross loss has revenue 30 against spend 100 and no proceeds, so profit and roas replace
    // their net forms. Without revenue only spend is left and there is nothing to split, hence no
    // bar. The last case passes real amounts with the third LookNumbers argument true, and the
    // loading track is still expected: the flag wins over the amounts.
    const std::vector<Case> cases = {
        {"gross loss",
         LookNumbers(boldCardTotals("30", std::nullopt), false, false),
         {"profit", "revenue", "roas"},
         "bar",
         true},
        {"no revenue",
         LookNumbers(boldCardTotals(std::nullopt, std::nullopt), false, false),
         {"spend"},
         nullptr,
         false},
        {"revenue loading",
         LookNumbers(boldCardTotals(std::nullopt, std::nullopt), true, false),
         {"netProfit", "revenue", "netRoas"},
         "loadingTrack",
         false},
        {"nothing loaded",
         LookNumbers(boldCardTotals("10", "7"), false, true),
         {"netProfit", "revenue", "netRoas"},
         "loadingTrack",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Host host(new BoldMoneyCard(c.numbers, boldTheme(), "Last 7 days"), 640);
        auto* card = static_cast<BoldMoneyCard*>(host.child);
        const std::vector<QWidget*> blocks = card->statBlocks();
        EXPECT_EQ(namesOf(blocks), c.blocks);
        ASSERT_FALSE(blocks.empty());
        // The first number is the large one.
        auto* first = blocks.front()->findChild<QLabel*>("value");
        EXPECT_EQ(first->font().pixelSize(), 30);
        for (std::size_t i = 1; i < blocks.size(); ++i)
            EXPECT_EQ(blocks[i]->findChild<QLabel*>("value")->font().pixelSize(), 18);
        // A missing bar and a null expectation both become an empty string, which lets one
        // comparison cover the cases with and without a bar.
        EXPECT_EQ(card->bar() ? card->bar()->objectName().toStdString() : std::string(), c.bar ? c.bar : "");
        EXPECT_EQ(card->legend() != nullptr, c.legend);
        // A loading value keeps the room of its hidden value.
        for (auto* value : card->findChildren<PlaceholderValue*>()) {
            EXPECT_EQ(value->loading()->isVisible(), value->placeholder());
            if (value->placeholder()) {
                EXPECT_GE(value->width(), value->value()->sizeHint().width());
            }
        }
        test::keepGrab(host.window.grab().toImage(), std::string("bold-money-") + c.name);
    }
}

TEST_F(BoldCardsView, FunnelArrowsTakeTheSpareWidthThenScroll) {
    const LookNumbers numbers(boldCardTotals("150", std::nullopt), false, false);
    // This card is never hosted. It only supplies the natural width of the step row, so the widths
    // below follow the fonts in use.
    BoldFunnelCard probe(numbers, boldTheme());
    const int rowWidth = probe.stepRow()->sizeHint().width();

    // Beyond the row and 36 for the card's sides, 300 is left spare for three connectors, or 100
    // each. The check below asks for more than 90 over the base width, which leaves some room for
    // rounding.
    test::Host wide(new BoldFunnelCard(numbers, boldTheme()), rowWidth + 36 + 300);
    auto* card = static_cast<BoldFunnelCard*>(wide.child);
    EXPECT_FALSE(card->scrolls());
    const std::vector<QWidget*> connectors = card->connectors();
    ASSERT_EQ(connectors.size(), 3u);
    for (const QWidget* connector : connectors) EXPECT_GT(connector->width(), BoldFunnelCard::connectorWidth + 90);
    // Rates on the first two arrows (5% and 20%), and 4 trials of 10 installs on the third.
    std::vector<std::string> rates;
    // Connectors without a rate label are skipped, so a missing rate shows up as a shorter list.
    for (const QWidget* connector : connectors)
        if (auto* rate = connector->findChild<QLabel*>("rate")) rates.push_back(rate->text().toStdString());
    EXPECT_EQ(rates, (std::vector<std::string>{"5%", "20%", "40%"}));
    ASSERT_NE(card->factLine(), nullptr);
    EXPECT_EQ(namesOf(card->factLine()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)),
              (std::vector<std::string>{"Cost per install", "Purchases", "Tap rate"}));
    test::keepGrab(wide.window.grab().toImage(), "bold-funnel-wide");

    // 40 below the row's natural width cannot hold the row at all, so scrolling is the only form
    // left.
    test::Host narrow(new BoldFunnelCard(numbers, boldTheme()), rowWidth - 40);
    EXPECT_TRUE(static_cast<BoldFunnelCard*>(narrow.child)->scrolls());
    test::keepGrab(narrow.window.grab().toImage(), "bold-funnel-scrolling");
}

TEST_F(BoldCardsView, FunnelWithoutFactsHasNoDivider) {
    LookNumbers bare(boldCardTotals(std::nullopt, std::nullopt), false, false);
    // Zero impressions leave the tap rate without a denominator, and the cost and purchases tiles
    // are erased next, so no fact remains for the line under the steps.
    bare.totals.metrics.impressions = 0;
    std::erase_if(bare.funnel, [](const TotalsTile& t) { return t.id == "cpi" || t.id == "purchases"; });
    test::Host host(new BoldFunnelCard(bare, boldTheme()), 700);
    auto* card = static_cast<BoldFunnelCard*>(host.child);
    EXPECT_EQ(card->factLine(), nullptr);
    EXPECT_EQ(card->findChild<QWidget*>("divider"), nullptr);

    // Default totals with the placeholder flag still give a step row, with its values in their
    // loading form.
    const LookNumbers placeholder(DrillTotals(), false, true);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        test::Host loading(new BoldFunnelCard(placeholder, boldTheme(scheme)), 700, scheme);
        auto* loadingCard = static_cast<BoldFunnelCard*>(loading.child);
        ASSERT_NE(loadingCard->stepRow(), nullptr);
        for (auto* value : loadingCard->stepRow()->findChildren<PlaceholderValue*>()) EXPECT_TRUE(value->placeholder());
        test::keepGrab(loading.window.grab().toImage(),
                       std::string("bold-funnel-placeholder-") + (scheme == ColorScheme::light ? "light" : "dark"));
    }
}

}  // namespace
}  // namespace zentor
