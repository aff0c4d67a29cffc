/*
 * Checks the view that puts two cards together for a look: which cards it builds, how it places
 * them, and when a caption about filtering follows. viewInputs bundles the numbers and flags,
 * viewIn applies the look, and a test::Host sets the width that decides whether bold cards are
 * stacked or side by side. Card types are confirmed with dynamic_cast and positions through widget
 * geometry. One test works without a host to see the width assumed before any layout.
 */
#include <QLabel>

#include "Zentor/campaigns/totals/BoldFunnelCard.h"
#include "Zentor/campaigns/totals/BoldMoneyCard.h"
#include "Zentor/campaigns/totals/CalmFlow.h"
#include "Zentor/campaigns/totals/CalmKPIStrip.h"
#include "Zentor/campaigns/totals/LookTotalsView.h"
#include "Zentor/campaigns/totals/PlaceholderValue.h"
#include "app/campaigns/totals/TotalsGrab.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <string>

namespace zentor {
namespace {

class LookTotalsViewTest : public ::testing::Test {
    ScopedICULocale locale_{"en_US"};
};

// Spend 100 USD, revenue 200 and proceeds 140, over 1,000 impressions, 50 taps, 10 installs.
LookTotalsView::Inputs viewInputs(bool filtered = false, bool placeholder = false) {
    AttributedMetrics attributed;
    attributed.revenue = *Decimal::parse("200");
    attributed.proceeds = *Decimal::parse("140");
    attributed.currency = "USD";
    attributed.trials = 4;
    LookTotalsView::Inputs inputs;
    inputs.totals = DrillTotals(DrillMetrics{*Decimal::parse("100"), "USD", 1000, 50, 10, 10}, attributed, 1, 1);
    inputs.filteredCaption = filtered;
    inputs.placeholder = placeholder;
    inputs.rangeTitle = "Last 7 days";
    return inputs;
}

// The view is returned without a parent, and callers hand it to a test::Host. The default inputs
// are built anew for each call that omits them.
LookTotalsView* viewIn(AppLook look, LookTotalsView::Inputs inputs = viewInputs()) {
    auto* view = new LookTotalsView(std::move(inputs));
    view->setLook(look);
    return view;
}

TEST_F(LookTotalsViewTest, BoldCardsStackBelow900AndStandSideBySideFrom900) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const std::string schemeName = scheme == ColorScheme::light ? "light" : "dark";
        // 899 and 900 lie on either side of the switch, so the two hosts fix it to the pixel.
        test::Host narrow(viewIn(AppLook::bold), 899, scheme);
        auto* stacked = static_cast<LookTotalsView*>(narrow.child);
        EXPECT_FALSE(stacked->sideBySide());
        ASSERT_NE(dynamic_cast<BoldMoneyCard*>(stacked->firstCard()), nullptr);
        ASSERT_NE(dynamic_cast<BoldFunnelCard*>(stacked->secondCard()), nullptr);
        const QRect money = stacked->firstCard()->geometry();
        const QRect funnel = stacked->secondCard()->geometry();
        EXPECT_EQ(money.width(), 899);
        EXPECT_EQ(funnel.width(), 899);
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the row
        // after it, then the gap of 12.
        EXPECT_EQ(funnel.y(), money.bottom() + 1 + 12);
        test::keepGrab(narrow.window.grab().toImage(), "look-totals-bold-899-" + schemeName);

        test::Host wide(viewIn(AppLook::bold), 900, scheme);
        auto* side = static_cast<LookTotalsView*>(wide.child);
        EXPECT_TRUE(side->sideBySide());
        const QRect left = side->firstCard()->geometry();
        const QRect right = side->secondCard()->geometry();
        EXPECT_EQ(left.y(), right.y());
        // The gap of 12 leaves 888, shared 1.25 to 1: about 493 for the money card and 395 for the
        // funnel.
        EXPECT_NEAR(left.width(), (900 - 12) * 1.25 / 2.25, 1);
        EXPECT_EQ(right.x(), left.right() + 1 + 12);
        EXPECT_EQ(right.right(), 899);
        test::keepGrab(wide.window.grab().toImage(), "look-totals-bold-900-" + schemeName);
    }
}

TEST_F(LookTotalsViewTest, BoldStartsSideBySideUntilANarrowerWidthIsMeasured) {
    LookTotalsView view(viewInputs());
    view.setLook(AppLook::bold);
    // No resize has reached the view yet, so it works with its starting width of 1000, which is
    // wide enough for two columns.
    EXPECT_EQ(view.measuredWidth(), 1000);
    EXPECT_TRUE(view.sideBySide());
    view.resize(700, 400);
    // Qt holds back the resize event of a hidden widget until it is shown, so the new width is
    // checked only after this call.
    view.show();
    EXPECT_EQ(view.measuredWidth(), 700);
    EXPECT_FALSE(view.sideBySide());
    // New numbers keep the measured width.
    view.setInputs(viewInputs(true));
    EXPECT_FALSE(view.sideBySide());
}

TEST_F(LookTotalsViewTest, CalmShowsTheStripOverTheFlow) {
    test::Host host(viewIn(AppLook::calm), 1000);
    auto* view = static_cast<LookTotalsView*>(host.child);
    ASSERT_NE(dynamic_cast<CalmKPIStrip*>(view->firstCard()), nullptr);
    ASSERT_NE(dynamic_cast<CalmFlow*>(view->secondCard()), nullptr);
    // Bold cards would share a row at this width, but the calm ones stay stacked.
    EXPECT_EQ(view->secondCard()->y(), view->firstCard()->geometry().bottom() + 1 + 12);
    EXPECT_EQ(view->caption(), nullptr);
    test::keepGrab(host.window.grab().toImage(), "look-totals-calm");
}

TEST_F(LookTotalsViewTest, FilteredCaptionUnderTheCardsInBothLooks) {
    for (AppLook look : {AppLook::calm, AppLook::bold}) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        test::Host host(viewIn(look, viewInputs(true)), 1000);
        auto* view = static_cast<LookTotalsView*>(host.child);
        ASSERT_NE(view->caption(), nullptr);
        EXPECT_EQ(view->caption()->text(), "Filtered: totals of the rows shown");
        EXPECT_EQ(view->caption()->textFormat(), Qt::PlainText);
        // At this width the bold cards share a row widget, and their own geometry is relative to
        // it. The row is therefore measured, while the calm flow is placed in the view itself.
        const QWidget* last = look == AppLook::bold ? view->firstCard()->parentWidget() : view->secondCard();
        EXPECT_EQ(view->caption()->y(), last->geometry().bottom() + 1 + 12);
        test::keepGrab(host.window.grab().toImage(), "look-totals-filtered-" + AppLooks::rawValue(look));
    }
}

TEST_F(LookTotalsViewTest, PlaceholderShowsTheIndicatorForEveryValue) {
    for (AppLook look : {AppLook::calm, AppLook::bold}) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        // The inputs still carry real amounts, so the placeholder flag alone must hide them.
        test::Host host(viewIn(look, viewInputs(false, true)), 1000);
        const QList<PlaceholderValue*> values = host.child->findChildren<PlaceholderValue*>();
        ASSERT_FALSE(values.isEmpty());
        for (const PlaceholderValue* value : values) {
            EXPECT_TRUE(value->placeholder());
            EXPECT_TRUE(value->value()->isHidden());
        }
        test::keepGrab(host.window.grab().toImage(), "look-totals-placeholder-" + AppLooks::rawValue(look));
    }
}

TEST_F(LookTotalsViewTest, ANewLookBuildsTheOtherCards) {
    test::Host host(viewIn(AppLook::calm), 1000);
    auto* view = static_cast<LookTotalsView*>(host.child);
    // The switch replaces the cards, so firstCard() is asked again afterwards rather than kept
    // from before.
    view->setLook(AppLook::bold);
    EXPECT_NE(dynamic_cast<BoldMoneyCard*>(view->firstCard()), nullptr);
}

}  // namespace
}  // namespace zentor
