/*
 * Checks three small building blocks: a ratio bar by its pixels, a loading indicator through its
 * accessibility node, and a holder that shows either a value or the indicator. The bar is painted
 * by grabInLook and compared with theme colours at chosen points. The other two sit in a plain
 * QWidget that is shown first, because isVisible() is true only under a shown parent.
 */
#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/campaigns/totals/LoadingValue.h"
#include "Zentor/campaigns/totals/LookRatioBar.h"
#include "Zentor/campaigns/totals/PlaceholderValue.h"
#include "Zentor/look/ViewParts.h"
#include "app/campaigns/totals/TotalsGrab.h"
#include "app/look/LookGrab.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zentor {
namespace {

using test::colorsNear;
using test::grabInLook;
using test::shownColor;

TEST(LookRatioBarDrawing, FillsByRatioInItsToneOverTheTrackWithABreakEvenMark) {
    struct Case {
        std::optional<double> ratio;
        double filled;  // of the width
        // A pointer to member, since the theme changes with the scheme while the expected tone is
        // fixed per case.
        VerdictTone LookTheme::*tone;
        const char* name;
    };
    // The fill is half the ratio, capped at the full width: 0.5 fills a quarter, 1.0 reaches the
    // mark in the middle, and 3.0 stops at the end. No ratio leaves the bare track.
    const std::vector<Case> cases = {
        {0.5, 0.25, &LookTheme::warn, "half"},
        {1.0, 0.5, &LookTheme::good, "break-even"},
        {3.0, 1.0, &LookTheme::good, "three"},
        {std::nullopt, 0, &LookTheme::neutral, "none"},
    };
    constexpr int width = 200;
    for (const test::LookScheme& l : test::everyLookScheme()) {
        const LookTheme theme = AppLooks::theme(l.look, l.scheme);
        for (const Case& c : cases) {
            SCOPED_TRACE(l.name() + " " + c.name);
            LookRatioBar bar(c.ratio);
            EXPECT_EQ(bar.sizeHint(), QSize(40, 12));
            const QImage image = grabInLook(bar, l.look, l.scheme, QSize(width, 12));
            test::keepGrab(image, std::string("ratio-bar-") + c.name + "-" + l.name());
            const int y = 6;
            const QColor fill = shownColor((theme.*c.tone).fill, l.scheme);
            const QColor track = shownColor(theme.track, l.scheme);
            // Samples sit 4 pixels on either side of the fill's end. At ratio 0.5 that end is 50,
            // so 46 must be filled and 54 must be track. A full or empty bar has only one of the
            // two sides.
            if (c.filled > 0) {
                EXPECT_TRUE(colorsNear(image.pixelColor(static_cast<int>(width * c.filled) - 4, y), fill));
            }
            if (c.filled < 1) {
                EXPECT_TRUE(colorsNear(image.pixelColor(static_cast<int>(width * c.filled) + 4, y), track));
            }
            // The bar is 6 high, the mark 12 and 1.5 wide across the middle.
            const QColor background = test::grabBackground(l.scheme);
            // The bar is centred in 12 rows, so row 1 lies above it and row 4 inside it. Column 40
            // is filled at ratio 0.5, where the fill ends at 50.
            EXPECT_TRUE(colorsNear(image.pixelColor(40, 1), background));
            EXPECT_TRUE(colorsNear(image.pixelColor(40, 4), 40 < width * c.filled ? fill : track));
            EXPECT_FALSE(colorsNear(image.pixelColor(width / 2, 1), background, 6));
            EXPECT_TRUE(colorsNear(image.pixelColor(width / 2 + 3, 1), background));
        }
    }
}

TEST(LoadingValueWidget, OneAccessibleElementNamedLoadingOnOneLine) {
    QWidget host;
    auto* loading = new LoadingValue(&host);
    host.show();
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(loading);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(QAccessible::Name), "Loading");
    // No child nodes, so the ring and the text are not announced separately.
    EXPECT_EQ(node->childCount(), 0);
    EXPECT_NE(node->role(), QAccessible::ProgressBar);
    EXPECT_EQ(loading->minimumSizeHint(), loading->sizeHint());
    EXPECT_GT(loading->sizeHint().width(), LoadingValue::ringSize + LoadingValue::spacing);
}

TEST(PlaceholderValueForm, TheValueKeepsItsPlaceWhileTheIndicatorShows) {
    // Each holder needs a label of its own, so a fresh one is built per call.
    auto makeValue = [] {
        auto* label = plainLabel(QStringLiteral("$1,234,567.00"));
        label->setFont(pixelFont(21, QFont::DemiBold));
        return label;
    };
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* loading = new PlaceholderValue(makeValue(), true);
    auto* shown = new PlaceholderValue(makeValue(), false);
    column->addWidget(loading);
    column->addWidget(shown);
    host.show();

    EXPECT_TRUE(loading->value()->isHidden());
    EXPECT_TRUE(loading->loading()->isVisible());
    EXPECT_TRUE(shown->value()->isVisible());
    EXPECT_TRUE(shown->loading()->isHidden());
    // Same size either way, so nothing moves when the number arrives; the indicator leads.
    EXPECT_EQ(loading->sizeHint(), shown->sizeHint());
    // Geometry is relative to each holder, so the two match although the column stacks them.
    EXPECT_EQ(loading->value()->geometry(), shown->value()->geometry());
    EXPECT_EQ(loading->loading()->x(), 0);

    for (const test::LookScheme& l : test::everyLookScheme()) {
        // The widgets are given no look, only a background per scheme, so grabs for one look are
        // enough.
        if (l.look != AppLook::calm) continue;
        host.setPalette(QPalette(test::grabBackground(l.scheme)));
        test::keepGrab(host.grab().toImage(), "placeholder-value-" + l.name());
    }
}

}  // namespace
}  // namespace zentor
