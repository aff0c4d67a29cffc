/*
 * Checks that symbol icons are drawn by name in a given tint, reused at the same size, faded when
 * disabled, and tied to a widget's palette until a fixed colour is given. Icons are rendered to
 * pixmaps, turned into images and read pixel by pixel. Alpha tells where there is ink, and colour
 * is judged only where the ink is strong, because edge pixels are blended. Pixmaps and widgets
 * need a running Qt application, so one has to exist before these tests start.
 */
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

#include "Zentor/look/Symbols.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zentor {
namespace {

// Pixels of `image` inside [x0, x1) that are mostly opaque.
int inkedColumns(const QImage& image, int x0, int x1) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (qAlpha(image.pixel(x, y)) > 128) ++count;
    return count;
}

TEST(SymbolsTest, TheLowShareSymbolIsARingWithItsLeftHalfFilled) {
    const QImage image = Symbols::tinted("circle.lefthalf.filled", Qt::red).pixmap(26, 26).toImage();
    ASSERT_FALSE(image.isNull());
    const int left = inkedColumns(image, 0, image.width() / 2);
    // Starting at width minus half keeps the halves equal: at an odd width of 27 they would be
    // columns 0 to 12 and 14 to 26, with the middle one in neither.
    const int right = inkedColumns(image, image.width() - image.width() / 2, image.width());
    EXPECT_GT(right, 10) << "the right half shows the ring";
    EXPECT_GT(left, 3 * right) << "the left half is filled";
    // At 26 pixels this reads x = 7, and the hollow check below reads its mirror image, x = 18.
    // Both lie well inside the ring, so only the filling can colour them.
    const QColor centreLeft = image.pixelColor(image.width() / 4 + 1, image.height() / 2);
    // rgb() reports full opacity whatever the pixel's alpha, so this compares the colour alone.
    EXPECT_EQ(centreLeft.rgb(), QColor(Qt::red).rgb()) << "drawn in the tint";
    EXPECT_EQ(qAlpha(image.pixel(image.width() * 3 / 4 - 1, image.height() / 2)), 0) << "the right half is hollow";
}

TEST(SymbolsTest, EveryKnownSymbolRendersInItsTintAtTheSizesScreensUse) {
    for (const std::string& symbol : Symbols::knownSymbols()) {
        for (int size : {10, 14, 26}) {
            // This format stores colour apart from alpha, so a half-transparent pixel is not read
            // as a darker green.
            const QImage image = Symbols::tinted(symbol, QColor(0, 128, 0))
                                     .pixmap(size, size)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(image.isNull()) << symbol << " at " << size;
            int inked = 0;
            bool otherColour = false;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    if (qAlpha(pixel) == 0) continue;
                    ++inked;
                    // Edge pixels blend; the colour is judged where the symbol is solid.
                    if (qAlpha(pixel) < 200) continue;
                    // The margin of 2 allows for rounding when colour was stored multiplied by
                    // alpha: 128 at alpha 200 is kept as 100 and comes back as about 127.5.
                    if (qRed(pixel) > 2 || std::abs(qGreen(pixel) - 128) > 2 || qBlue(pixel) > 2) otherColour = true;
                }
            }
            EXPECT_GT(inked, 0) << symbol << " at " << size << " draws nothing";
            EXPECT_FALSE(otherColour) << symbol << " at " << size;
        }
    }
}

TEST(SymbolsTest, ATintedSymbolIsRenderedOncePerSizeAndFadesWhenDisabled) {
    const QIcon icon = Symbols::tinted("checkmark", Qt::blue);
    const QPixmap first = icon.pixmap(16, 16);
    EXPECT_EQ(icon.pixmap(16, 16).cacheKey(), first.cacheKey()) << "the same size comes from the cache";
    // Equal cache keys mean the very same pixmap data. This icon comes from a separate call, so
    // the rendering is shared between calls and not redone for each of them.
    EXPECT_EQ(Symbols::tinted("checkmark", Qt::blue).pixmap(16, 16).cacheKey(), first.cacheKey());
    EXPECT_NE(icon.pixmap(24, 24).cacheKey(), first.cacheKey());

    const QImage normal = first.toImage();
    const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
    int normalAlpha = 0;
    int disabledAlpha = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            normalAlpha += qAlpha(normal.pixel(x, y));
            disabledAlpha += qAlpha(disabled.pixel(x, y));
        }
    }
    // The alpha is summed over the whole icon, so the comparison does not depend on where the
    // strokes lie. An empty icon stops here, before the halving below could mislead.
    ASSERT_GT(normalAlpha, 0);
    EXPECT_LT(disabledAlpha, normalAlpha / 2);
}

// The colour of the most opaque pixel of `icon` at 16 points.
QColor inkOf(const QIcon& icon) {
    const QImage image = icon.pixmap(16, 16).toImage();
    // Stays an invalid colour if the icon is fully transparent. Among equally opaque pixels the
    // first one read wins.
    QColor ink;
    int best = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > best) {
                best = pixel.alpha();
                ink = pixel;
            }
        }
    }
    return ink;
}

// A widget's own children (a badge, a menu) are never taken for its tint: a symbol still follows
// the palette of a widget that has other children, and a fixed colour removes only the tint.
TEST(SymbolsTest, TheTintLeavesTheWidgetsOtherChildrenAlone) {
    QToolButton button;
    // The button owns the label as its child. The QPointer turns null if the label is deleted,
    // which is how its survival is checked later.
    const QPointer<QLabel> badge = new QLabel(&button);
    Symbols::apply(&button, "checkmark");
    QPalette palette = button.palette();
    palette.setColor(button.foregroundRole(), Qt::red);
    button.setPalette(palette);
    // No event loop runs after setPalette, so the icon has to show the new colour at once.
    const QColor followed = inkOf(button.icon());
    EXPECT_GT(followed.red(), 200);
    EXPECT_LT(followed.green(), 60);

    Symbols::apply(&button, "checkmark", Qt::blue);
    EXPECT_FALSE(badge.isNull()) << "only the tint goes";
    // Green differs from both the fixed blue and the earlier red, so a tint still following the
    // palette would show up here.
    palette.setColor(button.foregroundRole(), Qt::green);
    button.setPalette(palette);
    const QColor fixed = inkOf(button.icon());
    EXPECT_GT(fixed.blue(), 200);
    EXPECT_LT(fixed.green(), 60) << "a fixed colour no longer follows the palette";
}

}  // namespace
}  // namespace zentor
