/*
 * Checks that the row and column helpers install their layout in the given owner with the right
 * margins and spacing.
 */
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "Zentor/look/widgets/BoxLayouts.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

TEST(BoxLayoutsTest, RowsAndColumnsSitInTheirOwnerWithTheMarginsAndSpacingAsked) {
    QWidget styled;
    // The temporary layout is gone after this statement; only the style's default spacing is kept.
    const int styleSpacing = QHBoxLayout(&styled).spacing();

    QWidget rowOwner;
    QHBoxLayout* row = rowLayout(&rowOwner);
    EXPECT_EQ(rowOwner.layout(), row);
    EXPECT_EQ(row->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(row->spacing(), styleSpacing) << "no spacing asked keeps the style's";

    // Zero is a spacing asked for, unlike leaving it out.
    QWidget spacedOwner;
    EXPECT_EQ(rowLayout(&spacedOwner, 0)->spacing(), 0);

    QWidget columnOwner;
    // Spacing comes first, then one margin for all four sides.
    QVBoxLayout* column = columnLayout(&columnOwner, 6, 4);
    EXPECT_EQ(columnOwner.layout(), column);
    EXPECT_EQ(column->contentsMargins(), QMargins(4, 4, 4, 4));
    EXPECT_EQ(column->spacing(), 6);
}

}  // namespace
}  // namespace zentor::test
