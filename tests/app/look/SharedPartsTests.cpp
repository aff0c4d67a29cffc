/*
 * Checks money text in a locale, the wording of rank trends, and three small widgets showing a
 * verdict, a popularity and a trend. The text functions are called directly and compared with
 * written-out strings. The widgets are built from plain values, asked for their properties, then
 * drawn through one helper and judged by their pixels. That helper draws in the calm light look
 * while the expected colours come from the classic theme, so these widgets are expected to show
 * the classic colours inside another look.
 */
#include <QImage>
#include <QPixmap>

#include "Zentor/look/PopularityDots.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/TrendLabel.h"
#include "Zentor/look/TrendText.h"
#include "Zentor/look/VerdictBadge.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "app/look/LookGrab.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

TEST(MoneyFormatTest, FormatsTheDecimalTextInTheLocale) {
    struct Case {
        const char* locale;
        std::string amount;
        std::string currency;
        std::string expected;
    };
    // An amount that is not a plain decimal number, or a currency that is not a code, falls back
    // to both texts joined by a space; an empty amount therefore gives " USD". The input always
    // uses a point, whatever the locale, so "1,5" falls back, while the German case turns 1234.5
    // into 1.234,50. Fractions are brought to two digits: -3.456 becomes 3.46 after the sign.
    const std::vector<Case> cases{
        {"en_US", "abc", "USD", "abc USD"},
        {"en_US", "", "USD", " USD"},
        {"en_US", "1234.5", "USD", "$1,234.50"},
        {"en_US", "-3.456", "EUR", "-\u20AC3.46"},
        {"en_US", "12", "USD", "$12.00"},
        {"en_US", "0", "USD", "$0.00"},
        // More digits than a double holds: formatted from the exact text.
        {"en_US", "12345678901234567.89", "USD", "$12,345,678,901,234,567.89"},
        {"en_US", "1,5", "USD", "1,5 USD"},
        {"en_US", "1e3", "USD", "1e3 USD"},
        {"en_US", "5", "US DOLLAR", "5 US DOLLAR"},
        {"de_DE", "1234.5", "EUR", "1.234,50\u00A0\u20AC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.amount + " " + c.currency);
        // formatMoney is given no locale, so this object has to be set up before the call and stay
        // alive during it.
        ScopedICULocale locale(c.locale);
        EXPECT_EQ(formatMoney(c.amount, c.currency), c.expected);
    }
}

TEST(TrendTextTest, HelpSuffixAndSpokenLabel) {
    struct Case {
        std::optional<RankTrend> trend;
        std::string help;
        std::string suffix;
    };
    // A trend lacking either rank counts as no comparison at all, just like a missing trend. The
    // suffix starts with its own comma, so it can be put straight after "Rank 3", and it is empty
    // when there is nothing to add.
    const std::vector<Case> cases{
        {std::nullopt, "No earlier snapshot to compare with", ""},
        {RankTrend{3, std::nullopt}, "No earlier snapshot to compare with", ""},
        {RankTrend{std::nullopt, 3}, "No earlier snapshot to compare with", ""},
        {RankTrend{4, 4}, "Same rank as the last snapshot", ", unchanged"},
        {RankTrend{3, 5}, "Improved by 2 since the last snapshot", ", improved by 2"},
        {RankTrend{5, 3}, "Dropped by 2 since the last snapshot", ", dropped by 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help + c.suffix);
        EXPECT_EQ(trendHelp(c.trend), c.help);
        EXPECT_EQ(trendSuffix(c.trend), c.suffix);
    }
    EXPECT_EQ(rankSpokenLabel(3, RankTrend{3, 5}), "Rank 3, improved by 2");
    EXPECT_EQ(rankSpokenLabel(3, RankTrend{3, std::nullopt}), "Rank 3");
    // The suffix depends on the trend alone, so it is spoken even when the rank itself is missing.
    EXPECT_EQ(rankSpokenLabel(std::nullopt, RankTrend{5, 3}), "No rank, dropped by 2");
    EXPECT_EQ(rankNumberText(std::nullopt), "\u2013");
    // Zero is a value like the others here; only a missing rank becomes the dash.
    EXPECT_EQ(rankNumberText(0), "#0");
    EXPECT_EQ(rankNumberText(9), "#9");
}

QImage grabOnWhiteForParts(LookWidget& widget) { return test::grabInLook(widget, AppLook::calm, ColorScheme::light); }

TEST(VerdictBadgeTest, TextsAndNamedColours) {
    const LookTheme classic = AppLooks::theme(AppLook::classic, ColorScheme::light);
    struct Case {
        RankVerdict verdict;
        QString text;
        QColor background;
    };
    // The number given to behind does not reach the text: 1 and 42 both read "Behind". For noData
    // the badge says "No data", where the pill without a title says "Too few impressions".
    const std::vector<Case> cases{
        {RankVerdict::leading(), "Leading", classic.good.fill},
        {RankVerdict::behind(1), "Behind", classic.bad.fill},
        {RankVerdict::behind(42), "Behind", classic.bad.fill},
        {RankVerdict::lowShare(), "Low share", classic.warn.fill},
        {RankVerdict::noData(), "No data", classic.neutral.fill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        VerdictBadge badge(c.verdict);
        // Whatever the look around it, the badge keeps the system's colours.
        badge.setLook(AppLook::bold);
        EXPECT_EQ(badge.accessibleName(), c.text);
        const QImage image = grabOnWhiteForParts(badge);
        // Inside the capsule, left of the text: the colour at 0.18 over white.
        const QColor inside = image.pixelColor(5, image.height() / 2);
        // At 0.18 over white the tint is faint: a channel that is 0 in the full colour ends near
        // 0.82 × 255, about 209. The expected value must therefore be blended, not the plain fill.
        EXPECT_TRUE(test::colorsNear(inside, test::blendOver(c.background, 0.18, Qt::white)))
            << inside.name().toStdString();
    }
}

TEST(PopularityDotsTest, LitDotsAndTexts) {
    const LookTheme classic = AppLooks::theme(AppLook::classic, ColorScheme::light);
    struct Case {
        std::optional<std::int64_t> value;
        int lit;
        QString help;
        QString spoken;
    };
    // The lit dots are clamped to 0 to 5, but the texts repeat the value as given: 7 lights five
    // dots and still reads "7 of 5". A missing value lights none, as 0 does, and only the text
    // tells the two apart.
    const std::vector<Case> cases{
        {3, 3, "Search popularity 3 of 5", "Popularity 3 of 5"},
        {7, 5, "Search popularity 7 of 5", "Popularity 7 of 5"},
        {0, 0, "Search popularity 0 of 5", "Popularity 0 of 5"},
        {-2, 0, "Search popularity -2 of 5", "Popularity -2 of 5"},
        {std::nullopt, 0, "Popularity unknown", "Popularity unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help.toStdString());
        PopularityDots dots(c.value);
        EXPECT_EQ(dots.toolTip(), c.help);
        EXPECT_EQ(dots.accessibleName(), c.spoken);
        const QImage image = grabOnWhiteForParts(dots);
        // The centre pixel of each dot tells whether it is lit.
        int lit = 0;
        for (int i = 0; i < 5; ++i) {
            // The dots repeat every 8 pixels, so the centres read are x = 3, 11, 19, 27 and 35 in
            // row 3.
            const QColor centre = image.pixelColor(i * 8 + 3, 3);
            // A dot counts as lit when both its red and its blue are within 30 of the accent, so
            // an unlit dot has to differ by at least that much in one of them.
            if (std::abs(centre.blue() - classic.accent.blue()) < 30 &&
                std::abs(centre.red() - classic.accent.red()) < 30)
                ++lit;
        }
        EXPECT_EQ(lit, c.lit);
    }
}

TEST(TrendLabelTest, ArrowAndHelpFollowTheTrend) {
    const LookTheme classic = AppLooks::theme(AppLook::classic, ColorScheme::light);
    struct Case {
        std::optional<std::int64_t> rank;
        std::optional<RankTrend> trend;
        std::string symbol;
        QString help;
        std::optional<QColor> arrowColor;
    };
    // The arrow colour is set only for rises and drops. The "equal" sign has no expected colour
    // here, so that case is checked by symbol, help and width alone.
    const std::vector<Case> cases{
        {4, RankTrend{4, 9}, "arrow.up", "Improved by 5 since the last snapshot", classic.good.text},
        {4, RankTrend{4, std::nullopt}, "", "No earlier snapshot to compare with", std::nullopt},
        {9, RankTrend{9, 4}, "arrow.down", "Dropped by 5 since the last snapshot", classic.bad.text},
        {4, RankTrend{4, 4}, "equal", "Same rank as the last snapshot", std::nullopt},
        // No rank, yet a complete trend still shows its arrow after the dash.
        {std::nullopt, RankTrend{2, 3}, "arrow.up", "Improved by 1 since the last snapshot", classic.good.text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help.toStdString());
        TrendLabel label(c.rank, c.trend);
        EXPECT_EQ(label.property(Symbols::property).toString().toStdString(), c.symbol);
        EXPECT_EQ(label.toolTip(), c.help);
        const QSize withTrend = label.sizeHint();
        // The same rank without a trend is the baseline, so the number's own width cancels out and
        // the difference is the marker's.
        const QSize without = TrendLabel::sizeFor(c.rank, std::nullopt);
        // The label must be wider exactly when it has a symbol. Without one the widths may not
        // differ in that direction, so no empty space is kept for a missing marker.
        EXPECT_EQ(withTrend.width() > without.width(), !c.symbol.empty());
        if (c.arrowColor) {
            const QImage image = grabOnWhiteForParts(label);
            // Thin strokes are mostly blended edge pixels, hence the wide tolerance of 40 and the
            // low count.
            EXPECT_GT(test::pixelsNear(image, *c.arrowColor, 40), 3);
        }
    }
}

}  // namespace
}  // namespace zentor
