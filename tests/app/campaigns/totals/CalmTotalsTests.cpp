/*
 * Checks how a strip of money figures, a row of funnel steps and a card header respond to width,
 * missing numbers and the loading state. The strip and the flow hold several prebuilt forms and
 * show the one that fits, so tests ask for the shown form through shownCards() or shownForm() and
 * reach a given form through row(). Child searches also find widgets in the forms that are not
 * shown. Several tests repeat over the schemes from test::everyLookScheme() and keep a grab for
 * each.
 */
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/campaigns/totals/CalmFlow.h"
#include "Zentor/campaigns/totals/CalmKPIStrip.h"
#include "Zentor/campaigns/totals/CardHeader.h"
#include "Zentor/campaigns/totals/LoadingValue.h"
#include "Zentor/campaigns/totals/PlaceholderValue.h"
#include "app/campaigns/totals/TotalsGrab.h"
#include "app/look/LookGrab.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

using test::colorsNear;
using test::Host;
using test::shownColor;

class CalmTotalsView : public ::testing::Test {
    // Held for the length of each test, so captions such as "5% tap" do not depend on the system
    // locale.
    ScopedICULocale locale_{"en_US"};
};

// Proceeds count only together with revenue: the attributed values are filled in either way but
// passed on only when revenue is given. Trials and purchases are left unset.
DrillTotals calmTotals(std::optional<const char*> revenue, std::optional<const char*> proceeds) {
    AttributedMetrics attributed;
    if (revenue) attributed.revenue = *Decimal::parse(*revenue);
    if (proceeds) attributed.proceeds = *Decimal::parse(*proceeds);
    attributed.currency = "USD";
    const DrillMetrics metrics{*Decimal::parse("100"), "USD", 1000, 50, 10, 10};
    return DrillTotals(metrics, revenue ? std::optional(attributed) : std::nullopt, 1, 1);
}

std::vector<std::string> cellIds(const QWidget* card) {
    std::vector<std::string> ids;
    for (const QWidget* cell : CalmKPIStrip::cellsOf(card)) ids.push_back(cell->objectName().toStdString());
    return ids;
}

TEST_F(CalmTotalsView, StripIsOneRowWhereItFitsElseBreaksAfterTheThirdCell) {
    // With spend 100, revenue 300 and proceeds 210, Apple's share is 90 and net profit 110, so all
    // five cells appear and the profit takes the good tone.
    const LookNumbers numbers(calmTotals("300", "210"), false, false);
    for (const test::LookScheme& l : test::everyLookScheme()) {
        SCOPED_TRACE(l.name());
        const LookTheme theme = AppLooks::theme(l.look, l.scheme);
        Host wide(new CalmKPIStrip(numbers, theme), 1100, l.scheme);
        auto* strip = static_cast<CalmKPIStrip*>(wide.child);
        ASSERT_EQ(strip->shownCards().size(), 1u);
        const std::vector<QWidget*> cells = CalmKPIStrip::cellsOf(strip->shownCards()[0]);
        ASSERT_EQ(cells.size(), 5u);
        for (const QWidget* cell : cells) EXPECT_EQ(cell->y(), cells[0]->y());
        EXPECT_EQ(strip->shownCards()[0]->width(), 1100);
        // The loss-free net profit cell is filled with the good tone's soft colour.
        const QImage image = wide.window.grab().toImage();
        test::keepGrab(image, "calm-kpi-one-row-" + l.name());
        // Cell 3 is net profit, after spend, revenue and apple. The sample is taken 4 pixels
        // inside its left edge at half height.
        const QPoint inProfit = cells[3]->mapTo(&wide.window, QPoint(4, cells[3]->height() / 2));
        // The soft colour is laid over the card's own colour first, because that mix is what the
        // grab holds.
        const QColor onCard = test::blendOver(theme.good.soft, 1.0, shownColor(theme.card, l.scheme));
        EXPECT_TRUE(colorsNear(image.pixelColor(inProfit), onCard));

        Host narrow(new CalmKPIStrip(numbers, theme), 560, l.scheme);
        auto* broken = static_cast<CalmKPIStrip*>(narrow.child);
        const std::vector<QWidget*> cards = broken->shownCards();
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cellIds(cards[0]), (std::vector<std::string>{"spend", "revenue", "apple"}));
        EXPECT_EQ(cellIds(cards[1]), (std::vector<std::string>{"netProfit", "netRoas"}));
        EXPECT_TRUE(cards[0]->isVisible());
        EXPECT_FALSE(strip->shownCards()[0]->isHidden());
        // Positions are mapped to the strip before comparing, so the check holds whichever parent
        // widget lays out each row.
        EXPECT_EQ(cards[1]->mapTo(broken, QPoint()).y(),
                  cards[0]->mapTo(broken, QPoint()).y() + cards[0]->height() + CalmKPIStrip::rowSpacing);
        test::keepGrab(narrow.window.grab().toImage(), "calm-kpi-two-rows-" + l.name());
    }
}

TEST_F(CalmTotalsView, StripOfSpendAloneIsOneCell) {
    // Without revenue there is no share, profit or ratio to work out either, which leaves spend.
    const LookNumbers numbers(calmTotals(std::nullopt, std::nullopt), false, false);
    Host host(new CalmKPIStrip(numbers, AppLooks::theme(AppLook::calm, ColorScheme::light)), 400);
    auto* strip = static_cast<CalmKPIStrip*>(host.child);
    ASSERT_EQ(strip->shownCards().size(), 1u);
    EXPECT_EQ(cellIds(strip->shownCards()[0]), std::vector<std::string>{"spend"});
}

TEST_F(CalmTotalsView, PlaceholderStripShowsTheIndicatorAndHidesTheBreakEvenNote) {
    const LookNumbers numbers(calmTotals(std::nullopt, std::nullopt), false, true);
    for (const test::LookScheme& l : test::everyLookScheme()) {
        Host host(new CalmKPIStrip(numbers, AppLooks::theme(l.look, l.scheme)), 1100, l.scheme);
        test::keepGrab(host.window.grab().toImage(), "calm-kpi-placeholder-" + l.name());
    }
    Host host(new CalmKPIStrip(numbers, AppLooks::theme(AppLook::calm, ColorScheme::light)), 1100);
    const QList<PlaceholderValue*> values = host.child->findChildren<PlaceholderValue*>();
    ASSERT_FALSE(values.isEmpty());
    // Every form has them; the hidden forms' too.
    for (const PlaceholderValue* value : values) {
        // isHidden() reports the widget's own state, whereas isVisible() would be false for
        // everything inside a form that is not shown.
        EXPECT_FALSE(value->loading()->isHidden());
        EXPECT_TRUE(value->value()->isHidden());
    }
    const QList<QLabel*> notes = host.child->findChildren<QLabel*>("breakEven");
    // An empty list would let the loop below pass without checking a single label.
    ASSERT_FALSE(notes.isEmpty());
    for (const QLabel* note : notes) EXPECT_TRUE(note->isHidden());
    // No minus sign on the loading Apple share.
    for (const QLabel* value : host.child->findChildren<QLabel*>("value"))
        EXPECT_FALSE(value->text().startsWith(QChar(0x2212)));
}

std::vector<std::string> captionsOf(const QWidget* row) {
    std::vector<std::string> captions;
    for (const QLabel* caption : row->findChildren<QLabel*>("caption"))
        captions.push_back(caption->text().toStdString());
    return captions;
}

TEST_F(CalmTotalsView, FlowDropsCaptionsThenScrollsAsTheWidthShrinks) {
    // Impressions 1000, taps 50, installs 10; no RevenueCat steps.
    const LookNumbers numbers(calmTotals(std::nullopt, std::nullopt), false, false);
    for (const test::LookScheme& l : test::everyLookScheme()) {
        SCOPED_TRACE(l.name());
        const LookTheme theme = AppLooks::theme(l.look, l.scheme);
        // Measures the rows without being hosted. The widths tried below derive from these size
        // hints, so they suit the font and look in use.
        CalmFlow probe(numbers, theme);
        ASSERT_EQ(probe.steps().size(), 3u);
        const int captionedWidth = probe.row(CalmFlow::captioned)->sizeHint().width();
        const int plainWidth = probe.row(CalmFlow::plain)->sizeHint().width();
        ASSERT_GT(captionedWidth, plainWidth);
        // 50 taps of 1000 impressions are 5%, and 10 installs of 50 taps are 20%.
        EXPECT_EQ(captionsOf(probe.row(CalmFlow::captioned)), (std::vector<std::string>{"5% tap", "20% install"}));
        EXPECT_TRUE(captionsOf(probe.row(CalmFlow::plain)).empty());

        // The second entry gives exactly the captioned width, which must still count as fitting.
        // The third lies between the two hints, too narrow for captions but enough for the plain
        // row, and the last is 20 short of even that, leaving only scrolling.
        const struct {
            int width;
            CalmFlow::Form form;
            const char* name;
        } widths[] = {{captionedWidth + 200, CalmFlow::captioned, "captioned"},
                      {captionedWidth, CalmFlow::captioned, "captioned-exact"},
                      {(captionedWidth + plainWidth) / 2, CalmFlow::plain, "plain"},
                      {plainWidth - 20, CalmFlow::scrolling, "scrolling"}};
        for (const auto& w : widths) {
            SCOPED_TRACE(w.name);
            Host host(new CalmFlow(numbers, theme), w.width, l.scheme);
            auto* flow = static_cast<CalmFlow*>(host.child);
            EXPECT_EQ(flow->shownForm(), w.form);
            EXPECT_EQ(flow->width(), w.width);
            test::keepGrab(host.window.grab().toImage(), std::string("calm-flow-") + w.name + "-" + l.name());
        }
    }
}

TEST_F(CalmTotalsView, ConnectorsShareTheSpareWidthAndCaptionsFollowTheRates) {
    Host host(new CalmFlow(LookNumbers(calmTotals(std::nullopt, std::nullopt), false, false),
                           AppLooks::theme(AppLook::calm, ColorScheme::light)),
              1000);
    auto* flow = static_cast<CalmFlow*>(host.child);
    // Three steps have two connectors between them. The search starts at one row because the other
    // forms use the same connector name.
    const QList<QWidget*> connectors = flow->row(CalmFlow::captioned)->findChildren<QWidget*>("connector");
    ASSERT_EQ(connectors.size(), 2);
    EXPECT_EQ(connectors[0]->minimumWidth(), 96);  // "5% tap"
    for (const QWidget* bare : flow->row(CalmFlow::plain)->findChildren<QWidget*>("connector"))
        EXPECT_EQ(bare->minimumWidth(), 28);
    EXPECT_GT(connectors[0]->width(), 96);
    // An odd number of spare pixels cannot be halved, so the two may differ by one.
    EXPECT_LE(std::abs(connectors[0]->width() - connectors[1]->width()), 1);
    // The cost per install closes the row.
    EXPECT_NE(flow->row(CalmFlow::captioned)->findChild<QWidget*>("cpi"), nullptr);
}

TEST_F(CalmTotalsView, FlowWithoutStepsShowsTheCostAloneOrNothing) {
    const LookTheme theme = AppLooks::theme(AppLook::calm, ColorScheme::light);
    LookNumbers costOnly(DrillTotals(), false, true);
    // The last tile is the cost per install. The braces copy it before the assignment replaces the
    // list it came from.
    costOnly.funnel = {costOnly.funnel.back()};
    Host cost(new CalmFlow(costOnly, theme), 600);
    auto* flow = static_cast<CalmFlow*>(cost.child);
    EXPECT_TRUE(flow->isVisible());
    EXPECT_TRUE(flow->steps().empty());
    EXPECT_NE(flow->row(CalmFlow::captioned)->findChild<QWidget*>("cpi"), nullptr);
    EXPECT_TRUE(captionsOf(flow->row(CalmFlow::captioned)).empty());

    LookNumbers nothing(DrillTotals(), false, false);
    // With neither steps nor a cost, the flow hides itself rather than leaving an empty row.
    nothing.funnel.clear();
    Host none(new CalmFlow(nothing, theme), 600);
    EXPECT_TRUE(none.child->isHidden());

    // Installs 0 with a trial count: no caption between installs and trials.
    DrillTotals noInstalls = calmTotals("10", std::nullopt);
    noInstalls.metrics.installs = 0;
    noInstalls.trials = 3;
    LookNumbers trials(noInstalls, false, false);
    // costOnly.funnel holds a single tile by now. It serves as a pattern here and is given the ids
    // installs and trials. What matters is the rate of 3 trials over 0 installs, which has no
    // value, so no caption may appear.
    trials.funnel = {costOnly.funnel.front()};
    trials.funnel.front().id = "installs";
    TotalsTile trialTile = trials.funnel.front();
    trialTile.id = "trials";
    trials.funnel.push_back(trialTile);
    Host both(new CalmFlow(trials, theme), 900);
    EXPECT_TRUE(captionsOf(static_cast<CalmFlow*>(both.child)->row(CalmFlow::captioned)).empty());
}

TEST_F(CalmTotalsView, PlaceholderFlowGrabs) {
    const LookNumbers numbers(DrillTotals(), false, true);
    for (const test::LookScheme& l : test::everyLookScheme()) {
        Host host(new CalmFlow(numbers, AppLooks::theme(l.look, l.scheme)), 1000, l.scheme);
        // The search counts the forms not shown as well: six values in each of the three forms
        // make 18.
        EXPECT_EQ(host.child->findChildren<PlaceholderValue*>().size(), 6 * 3);
        test::keepGrab(host.window.grab().toImage(), "calm-flow-placeholder-" + l.name());
    }
}

TEST_F(CalmTotalsView, CardHeaderTitleInCapitalsAndTheNoteOnTheRight) {
    for (const test::LookScheme& l : test::everyLookScheme()) {
        Host host(new CardHeader("Where the money went", "Last 7 days", AppLooks::theme(l.look, l.scheme)), 400,
                  l.scheme);
        auto* header = static_cast<CardHeader*>(host.child);
        EXPECT_EQ(header->title()->text(), "WHERE THE MONEY WENT");
        // QRect::right() is the last column inside the rectangle, so a label that ends flush in a
        // header 400 wide gives 399.
        EXPECT_EQ(header->trailing()->geometry().right(), 399);
        EXPECT_EQ(header->title()->x(), 0);
        test::keepGrab(host.window.grab().toImage(), "card-header-" + l.name());
    }
}

}  // namespace
}  // namespace zentor
