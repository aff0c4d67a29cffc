/*
 * Checks that a picker's size hint follows its current item and that the text it draws is cut to
 * the width it gets. The hint is compared for a short and a long choice, then the long one is
 * shown at its full hint and at its minimum.
 */
#include "Zentor/look/widgets/FittedPicker.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

TEST(FittedPickerTest, AsWideAsItsChoiceAndEndingInAnEllipsisWhenSqueezed) {
    FittedPicker picker;
    picker.addItem(QStringLiteral("Daily"));
    picker.addItem(QStringLiteral("A much longer choice than the first"));
    picker.setCurrentIndex(0);
    const int shortHint = picker.sizeHint().width();
    picker.setCurrentIndex(1);
    const int longHint = picker.sizeHint().width();
    EXPECT_LT(shortHint, longHint) << "the width follows the choice shown, not the longest one";
    EXPECT_LE(picker.minimumSizeHint().width(), longHint);

    picker.resize(picker.sizeHint());
    EXPECT_EQ(picker.shownText(), picker.currentText()) << "at its own width the title is whole";

    picker.resize(picker.minimumSizeHint().width(), picker.sizeHint().height());
    const QString squeezed = picker.shownText();
    ASSERT_TRUE(squeezed.endsWith(QChar(0x2026))) << squeezed.toStdString();
    // Taking off the one-character ellipsis must leave a prefix of the choice, so the cut falls at
    // its end.
    EXPECT_TRUE(picker.currentText().startsWith(squeezed.chopped(1)));
}

}  // namespace
}  // namespace zentor::test
