/*
 * Checks a cache of laid-out text lines against Qt itself: what it draws must equal
 * QPainter::drawText pixel for pixel, and its widths and elided texts must equal those of
 * QFontMetricsF. One table of cases feeds both comparisons, and each case is asked twice so that a
 * fresh and a repeated answer are both checked. A last test counts layouts through made() to see
 * when they are reused and when they are let go.
 */
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/TextLineCache.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

struct LineCase {
    const char* name;
    QString text;
    QFont font;
    QRect rect;
    int flags;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // Device pixels for each logical one; rect stays in logical units.
    qreal pixelRatio = 1;
};

QFont weightedFont(int pixels, QFont::Weight weight) {
    QFont font = pixelFont(pixels);
    font.setWeight(weight);
    return font;
}

std::vector<LineCase> lineCases() {
    const int leftMiddle = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const int rightMiddle = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
    const QFont regular = pixelFont(13);
    const QFont semibold = weightedFont(13, QFont::DemiBold);
    // Sized in points, so its pixelSize() is -1: fonts like this cannot be told apart by pixel
    // size alone.
    const QFont pointFont("Sans Serif", 9);
    // The name stands between U+2068 and U+2069, invisible marks that isolate its direction from
    // the text around it. The Hebrew text below ends in digits, which run left to right inside a
    // right-to-left line.
    const QString isolated = QString::fromUtf8("\u2068photo editor 12\u2069");
    const QString hebrew = QString::fromUtf8("\u05de\u05e6\u05dc\u05de\u05d4 12");
    return {
        {"number at the trailing edge", QStringLiteral("$ 1,234.50"), regular, QRect(3, 0, 90, 34), rightMiddle},
        {"semibold at the leading edge", QStringLiteral("Brand search"), semibold, QRect(10, 2, 150, 30), leftMiddle},
        {"point-sized font", QStringLiteral("41.1K"), pointFont, QRect(0, 0, 80, 34), rightMiddle},
        {"isolated name", isolated, semibold, QRect(24, 0, 200, 34), leftMiddle},
        {"en dash and percent", QString::fromUtf8("30\u201356%"), regular, QRect(0, 0, 70, 34), rightMiddle},
        {"flags and letters", QString::fromUtf8("\U0001F1FA\U0001F1F8 US"), regular, QRect(0, 0, 90, 34), leftMiddle},
        {"right-to-left letters", hebrew, regular, QRect(0, 0, 120, 34), leftMiddle},
        {"right-to-left letters trailing", hebrew, regular, QRect(0, 0, 120, 34), rightMiddle},
        {"wider than its cell", QStringLiteral("A name much wider than the cell it is drawn in"), regular,
         QRect(5, 0, 60, 34), leftMiddle},
        {"taller than its cell", QStringLiteral("$ 2.40"), weightedFont(20, QFont::Bold), QRect(0, 0, 80, 14),
         rightMiddle},
        {"odd height", QStringLiteral("#3"), regular, QRect(0, 1, 40, 33), rightMiddle},
        {"top and bottom", QStringLiteral("Exact"), regular, QRect(0, 0, 60, 34), Qt::AlignLeft | Qt::AlignBottom},
        {"painter of no set direction", QStringLiteral("$ 892.50"), regular, QRect(0, 0, 90, 34), rightMiddle,
         Qt::LayoutDirectionAuto},
        {"right-to-left painter", QStringLiteral("1.25\u00d7"), regular, QRect(0, 0, 90, 34), leftMiddle,
         Qt::RightToLeft},
        {"right-to-left letters, painter of no set direction", hebrew, regular, QRect(0, 0, 120, 34), rightMiddle,
         Qt::LayoutDirectionAuto},
        {"twice the pixels", QStringLiteral("$ 554.30"), semibold, QRect(2, 0, 90, 34), rightMiddle, Qt::LeftToRight,
         2},
        {"handed on: a line break", QStringLiteral("two\nlines"), regular, QRect(0, 0, 90, 34), leftMiddle},
        {"handed on: trailing space", QStringLiteral("space "), regular, QRect(0, 0, 90, 34), rightMiddle},
        {"handed on: underlined", QStringLiteral("under"),
         [] {
             // Underlining is set on a font object, so a lambda called on the spot builds it
             // inside the list.
             QFont font = pixelFont(13);
             font.setUnderline(true);
             return font;
         }(),
         QRect(0, 0, 90, 34), leftMiddle},
        {"handed on: centred", QStringLiteral("centred"), regular, QRect(0, 0, 90, 34), Qt::AlignCenter},
    };
}

// The pixel size grows with the ratio, so a painter has 200 × 40 logical units in each case: at a
// ratio of 2 the image holds 400 × 80 pixels.
QImage blank(const LineCase& c) {
    QImage image(QSize(200, 40) * c.pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.pixelRatio);
    image.fill(Qt::white);
    return image;
}

// Both sides of a comparison are painted through here with the same direction, font and pen, so a
// difference in pixels comes from the draw call alone.
template <typename Draw>
QImage drawn(const LineCase& c, Draw draw) {
    QImage image = blank(c);
    QPainter painter(&image);
    painter.setLayoutDirection(c.direction);
    painter.setFont(c.font);
    painter.setPen(QColor(20, 40, 60));
    draw(painter);
    return image;
}

TEST(TextLineCacheTest, DrawsEveryLineExactlyAsQPainterDoes) {
    TextLineCache cache;
    // Twice through, so that the second time draws from what the first kept, each case after
    // others of other fonts and directions.
    for (int round = 0; round < 2; ++round) {
        for (const LineCase& c : lineCases()) {
            SCOPED_TRACE(std::string(c.name) + (round ? ", kept" : ", new"));
            const QImage expected = drawn(c, [&](QPainter& painter) { painter.drawText(c.rect, c.flags, c.text); });
            const QImage cached = drawn(c, [&](QPainter& painter) { cache.draw(painter, c.rect, c.flags, c.text); });
            // Two blank images would be equal as well, so a case that draws nothing must not pass.
            EXPECT_NE(expected, blank(c)) << "the case draws something";
            EXPECT_EQ(cached, expected);
        }
    }
}

TEST(TextLineCacheTest, MeasuresAndElidesAsFontMetricsDo) {
    TextLineCache cache;
    // Nothing is drawn on this image; it only gives the painter a device, so its size does not
    // matter.
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (const LineCase& c : lineCases()) {
        SCOPED_TRACE(c.name);
        const QFontMetricsF metrics(c.font);
        for (int round = 0; round < 2; ++round) {
            // Compared without tolerance: a repeated answer must be the very same floating-point
            // width.
            EXPECT_EQ(cache.advance(painter, c.font, c.text), metrics.horizontalAdvance(c.text));
            // The cell's width, a narrow 30 and one just above the text's own advance. Asking all
            // three in turn for the same text also shows that an elision for one width is not
            // handed out for another.
            for (const int width : {c.rect.width(), 30, int(metrics.horizontalAdvance(c.text)) + 1})
                EXPECT_EQ(cache.elided(painter, c.font, c.text, Qt::ElideMiddle, width),
                          metrics.elidedText(c.text, Qt::ElideMiddle, width));
        }
    }
}

TEST(TextLineCacheTest, KeepsWhatItLaidOutUntilItsCapacityComesTwice) {
    // A capacity of 2 lets a handful of texts push out the first ones.
    TextLineCache cache(2);
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setFont(pixelFont(13));
    const QRect rect(0, 0, 100, 40);
    auto draw = [&](const char* text) { cache.draw(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, text); };
    draw("one");
    draw("two");
    EXPECT_EQ(cache.made(), 2);
    draw("one");
    draw("two");
    EXPECT_EQ(cache.made(), 2) << "drawn again from what was kept";
    painter.setFont(pixelFont(14));
    draw("one");
    EXPECT_EQ(cache.made(), 3) << "another font lays the text out anew";
    // Four more texts, twice the capacity, go by without the 13-pixel "one" being asked for again.
    draw("three");
    draw("four");
    draw("five");
    draw("six");
    // Read from the cache, since only the step of one after it matters here.
    const int made = cache.made();
    painter.setFont(pixelFont(13));
    draw("one");
    EXPECT_EQ(cache.made(), made + 1) << "long unused texts are let go";
}

}  // namespace
}  // namespace zentor::test
