/*
 * The colour arithmetic is pinned down first with known values, and the sidebar's colours are then
 * judged with it. Sidebar::colors turns a look and a palette into a set of inks and backgrounds,
 * and contrastRatio measures each ink against what lies behind it. The palettes include a dark one
 * with weak colours, so the sidebar cannot pass by copying the palette unchanged.
 */
#include <QApplication>
#include <QPalette>
#include <QStyle>

#include "Zentor/look/Contrast.h"
#include "Zentor/look/SidebarColors.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

TEST(ContrastTest, RatiosFollowRelativeLuminance) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    const std::vector<Case> cases{
        {QColor(0, 0, 0), QColor(255, 255, 255), 21.0},
        {QColor(255, 255, 255), QColor(255, 255, 255), 1.0},
        {QColor(118, 118, 118), QColor(255, 255, 255), 4.54},  // the lightest grey that passes on white
        {QColor(127, 127, 127), QColor(255, 255, 255), 4.00},
        {QColor(95, 98, 117), QColor(21, 23, 43), 2.93},  // secondary text on the bold ink, as it was
        {QColor(255, 0, 0), QColor(0, 0, 0), 5.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.name().toStdString() + " on " + c.b.name().toStdString());
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01);
        // The order of the arguments must not matter, so callers need not know which colour is the
        // lighter one.
        EXPECT_DOUBLE_EQ(contrastRatio(c.a, c.b), contrastRatio(c.b, c.a));
    }
    EXPECT_DOUBLE_EQ(relativeLuminance(QColor(0, 0, 0)), 0.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(QColor(255, 255, 255)), 1.0);
}

TEST(ContrastTest, CompositedLaysATranslucentColourOverItsBackground) {
    // An alpha of 128 leaves 127/255 of the white showing, and black adds nothing, so each channel
    // becomes 127.
    EXPECT_EQ(composited(QColor(0, 0, 0, 128), QColor(255, 255, 255)), QColor(127, 127, 127));
    EXPECT_EQ(composited(QColor(10, 20, 30), QColor(255, 255, 255)), QColor(10, 20, 30));
    EXPECT_EQ(composited(QColor(0, 0, 0, 0), QColor(40, 50, 60)), QColor(40, 50, 60));
}

TEST(ContrastTest, WithContrastMovesAwayFromTheBackgroundOnlyAsFarAsNeeded) {
    const QColor white(255, 255, 255);
    const QColor darkGrey(42, 42, 42);
    EXPECT_EQ(withContrast(QColor(100, 100, 100), white, 4.5), QColor(100, 100, 100)) << "already readable";

    // This grey starts at about 4.00 on white. Grey 118 already reaches 4.54, so a result at or
    // below 100 would have gone much further than needed.
    const QColor darkened = withContrast(QColor(127, 127, 127), white, 4.5);
    EXPECT_GE(contrastRatio(darkened, white), 4.5);
    EXPECT_LT(darkened.red(), 127);
    EXPECT_GT(darkened.red(), 100) << "close to the colour asked for";

    const QColor lightened = withContrast(QColor(90, 90, 90), darkGrey, 4.5);
    EXPECT_GE(contrastRatio(lightened, darkGrey), 4.5);
    EXPECT_GT(lightened.red(), 90) << "on a dark background the colour turns lighter";

    // No pair of colours exceeds 21, so a target of 30 cannot be met. The search must still end,
    // at the darkest colour there is.
    EXPECT_EQ(withContrast(QColor(127, 127, 127), white, 30), QColor(0, 0, 0)) << "at most black";
}

// The palettes the sidebar meets: the style's own light one and a typical dark desktop one,
// whose selection and placeholder colours are too weak for their text.
QPalette lightPalette() { return QApplication::style()->standardPalette(); }

QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(49, 54, 59));
    p.setColor(QPalette::WindowText, QColor(252, 252, 252));
    p.setColor(QPalette::Base, QColor(35, 38, 41));
    p.setColor(QPalette::Text, QColor(252, 252, 252));
    // Translucent on purpose: secondary text derived from it has to come out opaque to pass the
    // alpha check below.
    p.setColor(QPalette::PlaceholderText, QColor(252, 252, 252, 96));
    // Against the near-white selected text this blue reaches a ratio of only about 2.4, so the
    // sidebar has to adjust one of the two.
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
    p.setColor(QPalette::ButtonText, QColor(252, 252, 252));
    return p;
}

TEST(SidebarColorsTest, TextAndSymbolsAreReadableInEveryLookAndScheme) {
    const std::vector<std::pair<const char*, QPalette>> palettes{{"light", lightPalette()}, {"dark", darkPalette()}};
    for (AppLook look : AppLooks::allCases()) {
        for (const auto& [scheme, palette] : palettes) {
            SCOPED_TRACE(AppLooks::rawValue(look) + " " + scheme);
            const SidebarColors c = Sidebar::colors(look, palette);
            struct Pair {
                const char* what;
                QColor ink, behind;
                double minimum;
            };
            // Each ink is paired with the surface it is drawn on. The secondary colour appears
            // twice because it serves both text and symbols, and each use has its own minimum.
            const std::vector<Pair> pairs{
                {"app names", c.text, c.background, Sidebar::textContrast},
                {"secondary text", c.secondary, c.background, Sidebar::textContrast},
                {"headers", c.header, c.background, Sidebar::textContrast},
                {"selected app", c.selectedText, c.selection, Sidebar::textContrast},
                {"state-line symbols", c.secondary, c.background, Sidebar::symbolContrast},
                {"reload symbol", c.symbol, c.barBackground, Sidebar::symbolContrast},
            };
            for (const Pair& pair : pairs) {
                SCOPED_TRACE(pair.what);
                // A ratio between two colours describes what is seen only if both are opaque; a
                // translucent one would change with whatever lies under it.
                EXPECT_EQ(pair.ink.alpha(), 255);
                EXPECT_EQ(pair.behind.alpha(), 255);
                EXPECT_GE(contrastRatio(pair.ink, pair.behind), pair.minimum);
            }
        }
    }
}

TEST(SidebarColorsTest, BoldDrawsOnItsInkAsADarkSchemeDoes) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // The window palette follows the scheme, so the bold look is tried under a light desktop
        // as well as a dark one.
        const QPalette window = scheme == ColorScheme::light ? lightPalette() : darkPalette();
        const LookTheme theme = AppLooks::theme(AppLook::bold, scheme);
        const SidebarColors c = Sidebar::colors(AppLook::bold, window);
        EXPECT_EQ(c.background, theme.sidebarInk);
        EXPECT_EQ(c.header, theme.sidebarHeader);
        EXPECT_EQ(c.selection, theme.sidebarSelection);
        // Taken from the dark theme in both rounds, unlike the three colours above, which follow
        // the round's own scheme: on the bold ink, secondary text must be light even when the
        // desktop is light.
        EXPECT_EQ(c.secondary, AppLooks::theme(AppLook::bold, ColorScheme::dark).text2);
    }
    // The counterpart to the loop: a look without its own ink must take its background from the
    // palette it was given.
    const SidebarColors calm = Sidebar::colors(AppLook::calm, lightPalette());
    EXPECT_EQ(calm.background, lightPalette().color(QPalette::Base)) << "the other looks draw on the system's colours";
}

}  // namespace
}  // namespace zentor::test
