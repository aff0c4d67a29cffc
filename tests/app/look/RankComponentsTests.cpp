/*
 * Draws verdict pills, rank tracks and rank tiles off screen and compares chosen pixels with the
 * theme's colours, next to their spoken names, tooltips and symbol properties. Most tests run a
 * table of cases, several of them once per look and scheme. The widget is grabbed in a look and
 * scheme, and the expected colour comes from the theme of the same pair, usually passed through
 * shownColor so that it can be compared with a grabbed pixel. Many sample points are fixed pixel
 * offsets, so a change to a widget's padding or size can move them off the part they are meant to
 * hit.
 */
#include <QPainter>

#include "Zentor/look/Contrast.h"
#include "Zentor/look/RankTile.h"
#include "Zentor/look/RankTrack.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/VerdictPill.h"
#include "app/look/LookGrab.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using test::colorsNear;
using test::grabInLook;
using test::shownColor;

struct LookCase {
    AppLook look;
    ColorScheme scheme;
};

// A chosen set rather than every pairing: dark is covered for calm alone, bold and classic in
// light. The static is built on the first call and lives to the end of the program, so the
// returned reference stays valid.
const std::vector<LookCase>& rankLooks() {
    static const std::vector<LookCase> looks{{AppLook::calm, ColorScheme::light},
                                             {AppLook::calm, ColorScheme::dark},
                                             {AppLook::bold, ColorScheme::light},
                                             {AppLook::classic, ColorScheme::light}};
    return looks;
}

// Names the pair for the failure trace; in the nested loops a failed pixel check would not
// otherwise tell which look was being drawn.
std::string lookName(const LookCase& c) {
    return AppLooks::rawValue(c.look) + (c.scheme == ColorScheme::light ? " light" : " dark");
}

TEST(VerdictPillTest, LabelSymbolAndSoftCapsuleOfEachKind) {
    struct Case {
        VerdictKind kind;
        std::optional<std::string> title;
        QString shown;
        std::string symbol;
    };
    // Without a title the pill shows the kind's own label. A title replaces that text only: "Top
    // 3" on a leading pill still carries the checkmark.
    const std::vector<Case> cases{
        {VerdictKind::behind, std::nullopt, "Behind", "arrow.down"},
        {VerdictKind::lowShare, std::nullopt, "Low share", "circle.lefthalf.filled"},
        {VerdictKind::leading, std::nullopt, "Leading", "checkmark"},
        {VerdictKind::noData, std::nullopt, "Too few impressions", "questionmark"},
        {VerdictKind::leading, std::string("Top 3"), "Top 3", "checkmark"},
    };
    for (const LookCase& l : rankLooks()) {
        const LookTheme theme = AppLooks::theme(l.look, l.scheme);
        for (const Case& c : cases) {
            SCOPED_TRACE(lookName(l) + " " + c.shown.toStdString());
            VerdictPill pill(c.kind, c.title);
            EXPECT_EQ(pill.accessibleName(), c.shown);
            EXPECT_EQ(pill.property(Symbols::property).toString().toStdString(), c.symbol);
            const QImage image = grabInLook(pill, l.look, l.scheme);
            // Just inside the leading padding, the capsule's soft tone.
            const QColor inside = image.pixelColor(5, image.height() / 2);
            EXPECT_TRUE(colorsNear(inside, shownColor(theme.tone(c.kind).soft, l.scheme)))
                << inside.name().toStdString();
        }
    }
    // A title widens the pill to its own text.
    EXPECT_LT(VerdictPill::sizeFor(VerdictKind::leading, std::string("A")).width(),
              VerdictPill::sizeFor(VerdictKind::leading, std::nullopt).width());
}

TEST(VerdictPillTest, OnAHighlightThePillStandsOnThePageColourItWasMadeFor) {
    // A dark scheme's selection blue under the see-through fill left the tone's text at about
    // 1.3:1; laid on the page's colour first, it reads as on an unselected row.
    const QColor highlight(92, 159, 207);
    const QColor page(35, 38, 41);
    const LookTheme theme = AppLooks::theme(AppLook::calm, ColorScheme::dark);
    for (const VerdictKind kind : {VerdictKind::behind, VerdictKind::lowShare, VerdictKind::leading}) {
        SCOPED_TRACE(VerdictPill::label(kind));
        QImage image(200, 40, QImage::Format_ARGB32);
        image.fill(highlight);
        {
            // The inner scope destroys the painter, which ends painting on the image, before the
            // pixels are read below.
            QPainter painter(&image);
            VerdictPill::paint(painter, image.rect(), kind, std::nullopt, theme, page);
        }
        const QColor inside = image.pixelColor(5, image.height() / 2);
        // The soft fill is blended over the page colour by calculation. Had the highlight shone
        // through, the pixel would be a mix with the blue instead.
        EXPECT_TRUE(colorsNear(inside, composited(theme.tone(kind).soft, page))) << inside.name().toStdString();
        // Contrast is measured against the pixel really drawn, not the computed fill, so it covers
        // what a reader would see behind the text.
        EXPECT_GE(contrastRatio(theme.tone(kind).text, inside), 3.0);
    }
}

TEST(RankTrackTest, LightsTheSegmentOfTheRank) {
    struct Case {
        std::optional<std::int64_t> rank;
        std::optional<int> lit;
    };
    // Ranks outside 1 to 5 are clamped to the nearest end: 0 and -4 light segment 1, and 9 lights
    // segment 5. A missing rank is different from a low one and lights nothing.
    const std::vector<Case> cases{{1, 1}, {0, 1}, {-4, 1}, {3, 3}, {5, 5}, {9, 5}, {std::nullopt, std::nullopt}};
    for (const LookCase& l : rankLooks()) {
        const LookTheme theme = AppLooks::theme(l.look, l.scheme);
        for (const Case& c : cases) {
            SCOPED_TRACE(lookName(l) + " rank " + (c.rank ? std::to_string(*c.rank) : "none"));
            EXPECT_EQ(RankTrack::litSegment(c.rank), c.lit);
            RankTrack track({c.rank, std::nullopt, VerdictKind::behind});
            const QImage image = grabInLook(track, l.look, l.scheme);
            for (int i = 1; i <= 5; ++i) {
                // Segments are counted from 1, and their rectangles depend on the height, so the
                // grabbed image's own height is passed in. The centre keeps the sample away from
                // the segment's blended edges.
                const QPointF centre = RankTrack::segmentRect(i, image.height()).center();
                const QColor shown = image.pixelColor(static_cast<int>(centre.x()), static_cast<int>(centre.y()));
                // An empty optional never equals a number, so with no rank all five segments are
                // expected in the plain track colour. The lit one is in the bad fill because the
                // track was built with the behind verdict.
                const QColor expected = shownColor(c.lit == i ? theme.bad.fill : theme.track, l.scheme);
                EXPECT_TRUE(colorsNear(shown, expected)) << "segment " << i << " " << shown.name().toStdString();
            }
        }
    }
}

TEST(RankTrackTest, TooltipSpokenLabelAndMarker) {
    struct Case {
        std::optional<std::int64_t> rank;
        std::optional<RankTrend> trend;
        QString help;
        QString spoken;
        std::string marker;
    };
    // A trend holds the current rank first and the earlier one second, and a smaller number is
    // better: 3 after 5 is an improvement of 5 - 3 = 2, while 5 after 3 is a drop of 2.
    const std::vector<Case> cases{
        {3, RankTrend{3, 5}, "Improved by 2 since the last snapshot", "Rank 3, improved by 2", "arrow.up"},
        {5, RankTrend{5, 3}, "Dropped by 2 since the last snapshot", "Rank 5, dropped by 2", "arrow.down"},
        {4, RankTrend{4, 4}, "Same rank as the last snapshot", "Rank 4, unchanged", "equal"},
        {3, RankTrend{3, std::nullopt}, "No earlier snapshot to compare with", "Rank 3", ""},
        {std::nullopt, std::nullopt, "No earlier snapshot to compare with", "No rank", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoken.toStdString());
        RankTrack track({c.rank, c.trend, VerdictKind::leading});
        EXPECT_EQ(track.toolTip(), c.help);
        EXPECT_EQ(track.accessibleName(), c.spoken);
        EXPECT_EQ(track.property(Symbols::property).toString().toStdString(), c.marker);
        // The tile shares the track's wording but not its marker, so its symbol is not compared
        // here: for an unchanged rank the track has "equal" and the tile has no badge.
        RankTile tile({c.rank, c.trend, VerdictKind::leading});
        EXPECT_EQ(tile.toolTip(), c.help);
        EXPECT_EQ(tile.accessibleName(), c.spoken);
    }
    // The up marker is drawn in the good text colour after the segments.
    const LookTheme theme = AppLooks::theme(AppLook::calm, ColorScheme::light);
    // The behind verdict lights the segment in the bad colour, so good-coloured pixels found below
    // belong to the marker.
    RankTrack up({3, RankTrend{3, 5}, VerdictKind::behind});
    const QImage image = grabInLook(up, AppLook::calm, ColorScheme::light);
    // Truncating and adding 1 starts the crop past the last segment's edge: if it ended at 59.5,
    // the crop would begin at column 60.
    const int segmentsEnd = static_cast<int>(RankTrack::segmentRect(5, image.height()).right()) + 1;
    EXPECT_GT(
        test::pixelsNear(image.copy(segmentsEnd, 0, image.width() - segmentsEnd, image.height()), theme.good.text, 40),
        3);
}

TEST(RankTileTest, SolidWhenLeadingPaleOtherwiseWithTrendBadge) {
    struct Case {
        VerdictKind kind;
        std::optional<RankTrend> trend;
        std::string badge;
    };
    // Only a real change gives a badge. An unchanged rank and a missing earlier rank both leave
    // the symbol empty.
    const std::vector<Case> cases{
        {VerdictKind::leading, RankTrend{1, 3}, "arrow.up"},
        {VerdictKind::behind, RankTrend{5, 3}, "arrow.down"},
        {VerdictKind::lowShare, RankTrend{2, 2}, ""},
        {VerdictKind::noData, RankTrend{2, std::nullopt}, ""},
    };
    for (const LookCase& l : rankLooks()) {
        const LookTheme theme = AppLooks::theme(l.look, l.scheme);
        for (const Case& c : cases) {
            SCOPED_TRACE(lookName(l) + " " + rawValue(c.kind));
            // The rank is 3 in every case, even where the trend holds other numbers: the badge is
            // expected to follow the trend and the body colour the kind.
            RankTile tile({3, c.trend, c.kind});
            EXPECT_EQ(tile.property(Symbols::property).toString().toStdString(), c.badge);
            const QImage image = grabInLook(tile, l.look, l.scheme);
            // The fixed sample points below, up to x = 40, have a meaning only at this size. On a
            // mismatch the assertion leaves the whole test, so they are not read from an image of
            // another shape.
            ASSERT_EQ(image.size(), QSize(43, 43));
            const VerdictTone& tone = theme.tone(c.kind);
            const QColor body = image.pixelColor(4, 19);
            EXPECT_TRUE(colorsNear(body, shownColor(c.kind == VerdictKind::leading ? tone.fill : tone.soft, l.scheme)))
                << body.name().toStdString();
            // Inside the badge, past its ring, left of its arrow; the background where there is none.
            const QColor badge = image.pixelColor(30, 35);
            const QColor expected = c.badge.empty()         ? shownColor(tone.soft, l.scheme)
                                    : c.badge == "arrow.up" ? shownColor(theme.good.fill, l.scheme)
                                                            : shownColor(theme.bad.fill, l.scheme);
            // A leading tile without a badge would show its solid fill at this point, not the soft
            // tone that `expected` holds, so that combination is left out.
            if (c.kind != VerdictKind::leading || !c.badge.empty()) {
                EXPECT_TRUE(colorsNear(badge, expected)) << badge.name().toStdString();
            }
            // Out past the tile, only the badge overhangs.
            const QColor overhang = image.pixelColor(40, 35);
            // Two truth values are compared, so both directions are tested: background must show
            // where there is no badge, and must not show where there is one.
            EXPECT_EQ(colorsNear(overhang, test::grabBackground(l.scheme)), c.badge.empty())
                << overhang.name().toStdString();
        }
    }
    // A leading tile's number is white.
    RankTile leading({7, std::nullopt, VerdictKind::leading});
    EXPECT_GT(test::pixelsNear(grabInLook(leading, AppLook::bold, ColorScheme::light), Qt::white, 10), 5);
}

}  // namespace
}  // namespace zentor
