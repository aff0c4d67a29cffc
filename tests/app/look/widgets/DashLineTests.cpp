/*
 * Checks where the dashed line runs, its height hint, and that the drawn row is broken into
 * dashes.
 */
#include <QImage>

#include "Zentor/look/widgets/DashLine.h"
#include "app/look/LookGrab.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

using test::colorsNear;

TEST(DashLineDrawing, DashesAcrossTheMiddle) {
    // The line keeps the rectangle's full width at its middle height: 20 + 6 / 2 = 23, from x = 10
    // to 90.
    EXPECT_EQ(DashLine::path(QRectF(10, 20, 80, 6)), QLineF(QPointF(10, 23), QPointF(90, 23)));
    DashLine line(Qt::red);
    EXPECT_EQ(line.sizeHint().height(), 6);
    line.resize(60, 6);
    const QImage image = line.grab().toImage();
    int inked = 0;
    for (int x = 0; x < 60; ++x)
        if (colorsNear(image.pixelColor(x, 3), Qt::red, 60)) ++inked;
    // 3 on, 3 off: about half the row.
    EXPECT_GE(inked, 24);
    EXPECT_LE(inked, 36);
    EXPECT_FALSE(colorsNear(image.pixelColor(30, 0), Qt::red, 60));
}

}  // namespace
}  // namespace zentor
