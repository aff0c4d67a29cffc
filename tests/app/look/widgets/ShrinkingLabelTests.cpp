/*
 * Checks the scale a label picks for a width, its minimum size hint and, by rendering it to an
 * image, that the shrunk text is not cut off.
 */
#include <QImage>
#include <QPalette>

#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/ShrinkingLabel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zentor {
namespace {

TEST(ShrinkingLabelText, ShrinksToFitDownToItsLeastScale) {
    ShrinkingLabel label(QStringLiteral("$1,234,567.00"), 0.6);
    label.setFont(pixelFont(21, QFont::DemiBold));
    const int ideal = label.sizeHint().width();
    EXPECT_DOUBLE_EQ(label.scaleAt(ideal + 40), 1.0);
    EXPECT_DOUBLE_EQ(label.scaleAt(ideal), 1.0);
    EXPECT_NEAR(label.scaleAt(ideal * 8 / 10), 0.8, 0.01);
    // Half the width would need a scale of 0.5, so it stops at the 0.6 given to the constructor.
    EXPECT_DOUBLE_EQ(label.scaleAt(ideal / 2), 0.6);
    EXPECT_EQ(label.minimumSizeHint(), QSize(static_cast<int>(std::ceil(ideal * 0.6)), label.sizeHint().height()));

    // Drawn narrower, the whole text still shows: its last ink stays inside the label.
    label.resize(ideal * 8 / 10, label.sizeHint().height());
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // A palette made from white has dark text, so a lightness below 128 marks ink.
    label.setPalette(QPalette(Qt::white));
    label.render(&image);
    int lastInk = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).lightness() < 128) lastInk = x;
    EXPECT_GT(lastInk, image.width() / 2);
    // Ink in the last column would mean that the text runs into the edge.
    EXPECT_LT(lastInk, image.width() - 1);
}

}  // namespace
}  // namespace zentor
