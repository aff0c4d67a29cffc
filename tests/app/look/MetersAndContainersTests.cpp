/*
 * Checks the meters, the ring and the calm containers mostly by what they draw. A component is put
 * in a look and scheme with grabInLook, and single pixels of the image are compared, within a
 * tolerance, with theme colours. Those colours may be translucent, so shownColor and layered first
 * blend them over what lies below, in the order they are painted. Spoken and visible texts have a
 * test of their own, which the drawing tests lean on for accessible names. The pixel positions
 * take one image pixel for one widget point.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Zentor/look/CalmCard.h"
#include "Zentor/look/CalmHeader.h"
#include "Zentor/look/CalmSection.h"
#include "Zentor/look/CalmStepBadge.h"
#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/MeterText.h"
#include "Zentor/look/ReturnMeter.h"
#include "Zentor/look/ShareMeter.h"
#include "Zentor/look/ShareRing.h"
#include "app/look/LookGrab.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <clocale>

namespace zentor {
namespace {

using test::colorsNear;
using test::grabInLook;
using test::shownColor;

// One combination of look and scheme to draw a component in.
struct MeterLook {
    AppLook look;
    ColorScheme scheme;
};

// Calm and bold in both schemes. Classic is not among them; tests that need it list their looks
// themselves.
const std::vector<MeterLook>& meterLooks() {
    static const std::vector<MeterLook> looks{{AppLook::calm, ColorScheme::light},
                                              {AppLook::calm, ColorScheme::dark},
                                              {AppLook::bold, ColorScheme::light},
                                              {AppLook::bold, ColorScheme::dark}};
    return looks;
}

std::string meterLookName(const MeterLook& l) {
    return AppLooks::rawValue(l.look) + (l.scheme == ColorScheme::light ? " light" : " dark");
}

// A translucent colour over the opaque one below it, then over the background.
QColor layered(const QColor& top, double opacity, const QColor& below, ColorScheme scheme) {
    // For example black at 0.4 over an opaque white gives 255 × 0.6 = 153 in each channel.
    return test::blendOver(top, opacity, shownColor(below, scheme));
}

TEST(MeterTextTest, ReturnAndShareTexts) {
    struct Case {
        std::optional<double> ratio;
        std::string text;
        std::string spoken;
    };
    // 1.5 gets two decimals and 12.34 one. A ratio of exactly 1 counts as above break-even. An
    // unknown ratio is a dash on screen but words when spoken, since a dash says little when read
    // aloud.
    const std::vector<Case> cases{
        {1.5, "1.50\u00D7", "Return 1.50 times, above break-even"},
        {0.8, "0.80\u00D7", "Return 0.80 times, below break-even"},
        {12.34, "12.3\u00D7", "Return 12.3 times, above break-even"},
        {1, "1.00\u00D7", "Return 1.00 times, above break-even"},
        {0, "0.00\u00D7", "Return 0.00 times, below break-even"},
        {std::nullopt, "\u2013", "Return unknown"},
    };
    // The separator is a full stop whatever the locale.
    const std::string savedNumeric = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"en_US", "de_DE"}) {
        ScopedICULocale icu(locale);
        // German writes a decimal comma. Both ICU's locale and the C library's are switched,
        // because number formatting may follow either.
        std::setlocale(LC_NUMERIC, (std::string(locale) + ".UTF-8").c_str());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.text);
            EXPECT_EQ(returnText(c.ratio), c.text);
            EXPECT_EQ(returnSpokenText(c.ratio), c.spoken);
        }
    }
    // The locale belongs to the whole process, so later tests would inherit it. The old name was
    // copied into a string because another setlocale call may overwrite the buffer it returns.
    std::setlocale(LC_NUMERIC, savedNumeric.c_str());

    // The bounds are fractions of 1. Equal bounds shrink to one figure, and a single missing bound
    // makes the whole share unknown.
    EXPECT_EQ(shareSpokenText(0.3, 0.6), "Shown in 30\u201360% of searches");
    EXPECT_EQ(shareSpokenText(0.5, 0.5), "Shown in 50% of searches");
    EXPECT_EQ(shareSpokenText(std::nullopt, 0.6), "Share unknown");
    EXPECT_EQ(shareSpokenText(0.3, std::nullopt), "Share unknown");
}

TEST(ShareMeterTest, BandsAndMidpointOnAnEightyPointBar) {
    struct Case {
        std::optional<double> low;
        std::optional<double> high;
        // What lies at x = 10, 30 and 60 on the bar's middle line: 's'olid, 'p'ale or 't'rack.
        std::string at10_30_60;
    };
    // On 80 points 0.3 ends at 24 and 0.6 at 48, so x = 10 is solid, 30 pale and 60 track. A high
    // of 1.4 is held at the full bar, which makes 60 pale too; a low of -0.2 is held at 0 and
    // leaves no solid band. With one bound missing the bar stays bare.
    const std::vector<Case> cases{
        {0.3, 0.6, "spt"},          {0.3, 1.4, "spp"},          {-0.2, 0.6, "ppt"},
        {std::nullopt, 0.6, "ttt"}, {0.3, std::nullopt, "ttt"},
    };
    for (const MeterLook& l : meterLooks()) {
        const LookTheme theme = AppLooks::theme(l.look, l.scheme);
        const QColor fill = theme.tone(VerdictKind::lowShare).fill;
        for (const Case& c : cases) {
            SCOPED_TRACE(meterLookName(l) + " " + c.at10_30_60);
            ShareMeter meter(c.low, c.high, VerdictKind::lowShare, 80);
            EXPECT_EQ(meter.accessibleName().toStdString(), shareSpokenText(c.low, c.high));
            const QImage image = grabInLook(meter, l.look, l.scheme);
            const int y = image.height() / 2;
            const int xs[] = {10, 30, 60};
            for (int i = 0; i < 3; ++i) {
                // The pale band is the same fill at 0.4 over the track, so its expected colour
                // needs the track blended in first.
                const QColor expected = c.at10_30_60[i] == 's'   ? shownColor(fill, l.scheme)
                                        : c.at10_30_60[i] == 'p' ? layered(fill, 0.4, theme.track, l.scheme)
                                                                 : shownColor(theme.track, l.scheme);
                const QColor shown = image.pixelColor(xs[i], y);
                EXPECT_TRUE(colorsNear(shown, expected)) << "x " << xs[i] << " " << shown.name().toStdString();
            }
            // The bands end where they should (their rounded ends blend over a pixel or two):
            // solid to 24, pale to 48.
            if (c.at10_30_60 == "spt") {
                // The samples lie 2 or 3 pixels to either side of 24 and 48; closer ones would
                // catch the blended ends.
                EXPECT_TRUE(colorsNear(image.pixelColor(21, y), shownColor(fill, l.scheme)));
                EXPECT_TRUE(colorsNear(image.pixelColor(26, y), layered(fill, 0.4, theme.track, l.scheme)));
                EXPECT_TRUE(colorsNear(image.pixelColor(45, y), layered(fill, 0.4, theme.track, l.scheme)));
                EXPECT_TRUE(colorsNear(image.pixelColor(50, y), shownColor(theme.track, l.scheme)));
            }
            // The midpoint mark straddles x = 40, whatever the bands.
            EXPECT_FALSE(colorsNear(image.pixelColor(39, y), image.pixelColor(36, y), 6));
            // x = 36 lies in the same band as 39 and 40 in every case above, so a difference
            // between them can only be the mark.
            EXPECT_FALSE(colorsNear(image.pixelColor(40, y), image.pixelColor(36, y), 6));
        }
    }
}

TEST(ShareRingTest, ArcsRunClockwiseFromTheTop) {
    // A point on the ring's middle line at a fraction of the turn, clockwise from the top.
    const auto ringPoint = [](double fraction, double size) {
        // The inset is taken off on both sides, which leaves the diameter of the ring's middle
        // line.
        const double radius = (size - 2 * ShareRing::inset) / 2;
        const double angle = fraction * 2 * M_PI;
        // Sine for x and minus cosine for y start at the top and turn clockwise, because y grows
        // downwards: a quarter turn lies on the right, half a turn at the bottom. Taking off 0.5
        // turns a coordinate into the index of the pixel centred there.
        return QPoint(static_cast<int>(std::lround(size / 2 + radius * std::sin(angle) - 0.5)),
                      static_cast<int>(std::lround(size / 2 - radius * std::cos(angle) - 0.5)));
    };
    for (const MeterLook& l : meterLooks()) {
        SCOPED_TRACE(meterLookName(l));
        const LookTheme theme = AppLooks::theme(l.look, l.scheme);
        const QColor fill = theme.tone(VerdictKind::leading).fill;
        ShareRing ring(0.3, 0.6, VerdictKind::leading, 60);
        EXPECT_EQ(ring.accessibleName().toStdString(), "Shown in 30\u201360% of searches");
        const QImage image = grabInLook(ring, l.look, l.scheme);
        // The samples sit well inside their arcs: 0.15 halfway through the solid 0 to 0.3, 0.45
        // halfway through the pale 0.3 to 0.6, and 0.8 in the middle of the bare rest.
        EXPECT_TRUE(colorsNear(image.pixelColor(ringPoint(0.15, 60)), shownColor(fill, l.scheme)));
        EXPECT_TRUE(colorsNear(image.pixelColor(ringPoint(0.45, 60)), layered(fill, 0.4, theme.track, l.scheme)));
        EXPECT_TRUE(colorsNear(image.pixelColor(ringPoint(0.8, 60)), shownColor(theme.track, l.scheme)));

        // One missing bound drops both arcs: the point that was solid at 0.15 shows the bare
        // track, although the high bound is known.
        ShareRing unknown(std::nullopt, 0.6, VerdictKind::leading, 60);
        EXPECT_EQ(unknown.accessibleName(), "Share unknown");
        const QImage bare = grabInLook(unknown, l.look, l.scheme);
        EXPECT_TRUE(colorsNear(bare.pixelColor(ringPoint(0.15, 60)), shownColor(theme.track, l.scheme)));

        // A high of 1.5 is held at one full turn, so 0.9 is still pale.
        ShareRing full(0.2, 1.5, VerdictKind::leading, 60);
        const QImage whole = grabInLook(full, l.look, l.scheme);
        EXPECT_TRUE(colorsNear(whole.pixelColor(ringPoint(0.9, 60)), layered(fill, 0.4, theme.track, l.scheme)));
    }
}

TEST(ReturnMeterTest, FillToneTextAndHeightByLook) {
    struct Case {
        std::optional<double> ratio;
        double filled;
        // A pointer to member, so that the table can name a tone before there is a theme; each
        // look's own colour is then read with theme.*c.tone.
        const VerdictTone LookTheme::*tone;
    };
    // A full bar stands for a ratio of 2: 1.5 fills 0.75 and 0.8 fills 0.4. 12.34 is held at 1,
    // and -1 at 0. The tone is good at 1.5, a warning at 0.8, bad at zero or below, and neutral
    // when the ratio is unknown.
    const std::vector<Case> cases{
        {1.5, 0.75, &LookTheme::good}, {0.8, 0.4, &LookTheme::warn}, {12.34, 1.0, &LookTheme::good},
        {0, 0, &LookTheme::bad},       {-1, 0, &LookTheme::bad},     {std::nullopt, 0, &LookTheme::neutral},
    };
    for (const MeterLook& l :
         {MeterLook{AppLook::calm, ColorScheme::light}, MeterLook{AppLook::bold, ColorScheme::dark},
          MeterLook{AppLook::classic, ColorScheme::light}}) {
        const LookTheme theme = AppLooks::theme(l.look, l.scheme);
        const double h = l.look == AppLook::bold ? 10 : 6;
        EXPECT_EQ(ReturnMeter::barHeight(l.look), h);
        for (const Case& c : cases) {
            SCOPED_TRACE(meterLookName(l) + " " + returnText(c.ratio));
            EXPECT_DOUBLE_EQ(ReturnMeter::filledFraction(c.ratio), c.filled);
            // Compares addresses, not colours: tone() returns a reference into the theme it is
            // given, so the result is valid no longer than that theme.
            EXPECT_EQ(&ReturnMeter::tone(c.ratio, theme), &(theme.*c.tone));
            ReturnMeter meter(c.ratio, true);
            EXPECT_EQ(meter.accessibleName().toStdString(), returnSpokenText(c.ratio));
            const QImage image = grabInLook(meter, l.look, l.scheme, QSize(240, 20));
            // The bar does not simply span the 240 points: its width also depends on the ratio, so
            // the sample positions are worked out from barWidth.
            const double width = ReturnMeter::barWidth(240, c.ratio);
            const int y = image.height() / 2;
            const QColor track = shownColor(theme.track, l.scheme);
            const QColor fill = shownColor((theme.*c.tone).fill, l.scheme);
            // Just inside the filled part, and just past it.
            if (c.filled > 0.1) {
                EXPECT_TRUE(colorsNear(image.pixelColor(static_cast<int>(width * c.filled) - 3, y), fill));
            }
            // A full bar has no track left to sample. An empty one is checked here alone, 3 pixels
            // from its left end.
            if (c.filled < 0.9) {
                EXPECT_TRUE(colorsNear(image.pixelColor(static_cast<int>(width * c.filled) + 3, y), track));
            }
            // The bar is h high and the break-even mark h + 6: one pixel inside each edge shows
            // them, two pixels outside shows the background.
            const QColor background = test::grabBackground(l.scheme);
            // The meter is 20 high with the bar centred on 10. A bar 6 high runs from 7 to 13 and
            // its mark from 4 to 16; bold's 10 runs from 5 to 15 with the mark from 2 to 18.
            const double top = 10.0 - h / 2;
            EXPECT_FALSE(colorsNear(image.pixelColor(20, static_cast<int>(top) + 1), background, 6));
            EXPECT_TRUE(colorsNear(image.pixelColor(20, static_cast<int>(top) - 2), background));
            // Break-even is a ratio of 1, half of the 2 that fills the bar, so its mark stands in
            // the middle.
            const int mark = static_cast<int>(width / 2);
            EXPECT_FALSE(colorsNear(image.pixelColor(mark, static_cast<int>(top - 3) + 1), background, 6));
            EXPECT_TRUE(colorsNear(image.pixelColor(mark, static_cast<int>(top - 3) - 2), background));
        }
    }
    // Never narrower than 50 points.
    EXPECT_EQ(ReturnMeter::barWidth(10, 1.5), 50);
}

TEST(CalmContainersTest, PaddingHeaderAndBadgeFollowTheLook) {
    for (AppLook look : {AppLook::calm, AppLook::bold, AppLook::classic}) {
        SCOPED_TRACE(AppLooks::rawValue(look));
        const bool bold = look == AppLook::bold;
        const LookTheme theme = AppLooks::theme(look, ColorScheme::light);

        CalmCard card(theme, 10, 14, look);
        // Bold widens the 14 asked for by 3; the other looks take it as it is.
        EXPECT_EQ(card.effectivePadding(), bold ? 17 : 14);
        EXPECT_EQ(card.column()->contentsMargins(), QMargins(card.effectivePadding(), card.effectivePadding(),
                                                             card.effectivePadding(), card.effectivePadding()));
        auto* inside = new QLabel(QStringLiteral("x"));
        inside->setFixedSize(40, 20);
        card.column()->addWidget(inside);
        const QImage image = grabInLook(card, look, ColorScheme::light, QSize(200, 80));
        // Lays the card out at once. The label's position is read next, with no event loop in
        // between to do it.
        card.column()->activate();
        EXPECT_EQ(inside->geometry().topLeft(), QPoint(card.effectivePadding(), card.effectivePadding()));
        // The card colour inside, its border on the edge.
        EXPECT_TRUE(colorsNear(image.pixelColor(100, 40), shownColor(theme.card, ColorScheme::light)));
        // The tolerance is 30 instead of the usual 3, as a thin border at the very edge may blend
        // with the colours beside it.
        EXPECT_TRUE(colorsNear(image.pixelColor(100, 0), shownColor(theme.cardBorder, ColorScheme::light), 30));

        CalmSection section("Ranking rules", std::nullopt, theme, look);
        EXPECT_EQ(section.header()->titleLabel()->text(), "RANKING RULES");
        // The section is never shown, so isVisible() would be false for the bar in every look.
        // isVisibleTo() asks whether it would appear if the section did.
        EXPECT_EQ(section.header()->accentBar()->isVisibleTo(&section), bold);
        // Without a trailing text no label is made, so callers have to expect null.
        EXPECT_EQ(section.header()->trailingLabel(), nullptr);
        EXPECT_EQ(section.card()->effectivePadding(), bold ? 17 : 14);
        // QFont keeps letter spacing in steps of 1/64, so 0.8 does not come back exactly.
        EXPECT_NEAR(section.header()->titleLabel()->font().letterSpacing(), bold ? 0.8 : 0.5, 0.02);

        CalmHeader withTrailing("Keys", std::string("3 of 5"), theme, look);
        ASSERT_NE(withTrailing.trailingLabel(), nullptr);
        EXPECT_EQ(withTrailing.trailingLabel()->text(), "3 of 5");

        CalmStepBadge badge(2, theme, look);
        EXPECT_EQ(badge.sizeHint(), bold ? QSize(24, 24) : QSize(22, 22));
        const QImage circle = grabInLook(badge, look, ColorScheme::light);
        // Read near the left rim at half the height, inside the disc but clear of the number in
        // its middle.
        const QColor disc = circle.pixelColor(4, circle.height() / 2);
        EXPECT_TRUE(colorsNear(disc, shownColor(bold ? theme.accent : theme.accentSoft, ColorScheme::light)))
            << disc.name().toStdString();
    }
}

TEST(CalmStylesTest, ChromeLeavesCalmContentUntouched) {
    for (AppLook look : {AppLook::calm, AppLook::classic}) {
        const LookTheme theme = AppLooks::theme(look, ColorScheme::light);
        QScrollArea area;
        const QPalette before = area.palette();
        // Has to be a complete no-op outside bold. A style sheet or palette set here, even with
        // the same colours, could change how the content is drawn.
        CalmChrome::apply(&area, theme, look);
        EXPECT_TRUE(area.styleSheet().isEmpty());
        EXPECT_FALSE(area.autoFillBackground());
        EXPECT_EQ(area.palette(), before);
    }
    const LookTheme bold = AppLooks::theme(AppLook::bold, ColorScheme::light);
    QScrollArea area;
    CalmChrome::apply(&area, bold, AppLook::bold);
    EXPECT_EQ(area.palette().color(QPalette::Window), *bold.canvas);
    // The viewport is a widget of its own that covers the scroll area's inside, so it needs the
    // canvas colour as well.
    EXPECT_EQ(area.viewport()->palette().color(QPalette::Window), *bold.canvas);
    EXPECT_TRUE(area.styleSheet().contains(QStringLiteral("border-radius")));

    QLabel title;
    FormTitle::apply(&title, 20, AppLook::bold);
    EXPECT_EQ(title.font().pixelSize(), 21);
    EXPECT_EQ(title.font().weight(), QFont::Bold);
    // Applied to the same label again: switching back to calm has to replace both the size and the
    // weight that bold set.
    FormTitle::apply(&title, 20, AppLook::calm);
    EXPECT_EQ(title.font().pixelSize(), 20);
    EXPECT_EQ(title.font().weight(), QFont::DemiBold);

    QLineEdit field;
    CalmInputStyle::apply(&field, bold, AppLook::bold);
    // The native frame goes away because the style sheet draws the rounded border in its place.
    EXPECT_FALSE(field.hasFrame());
    EXPECT_TRUE(field.styleSheet().contains(QStringLiteral("border-radius: 10px")));
    QPushButton primary;
    CalmPrimaryStyle::apply(&primary, bold, AppLook::bold);
    // The name is compared in the form with alpha, #AARRGGBB, so a sheet that names the accent
    // without its alpha does not match.
    EXPECT_TRUE(primary.styleSheet().contains(bold.accent.name(QColor::HexArgb)));

    LookHairline line(AppLook::bold);
    const QImage drawn = grabInLook(line, AppLook::bold, ColorScheme::light, QSize(50, 1));
    EXPECT_TRUE(colorsNear(drawn.pixelColor(25, 0), bold.hairline));
}

}  // namespace
}  // namespace zentor
