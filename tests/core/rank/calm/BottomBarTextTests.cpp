#include "ZentorCore/rank/BottomBarText.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

TEST(BottomBarText, RowCountNamesTheSelectionOnlyWhenThereIsOne) {
    EXPECT_EQ(BottomBarText::rowCount(12, 0), "12 rows");
    EXPECT_EQ(BottomBarText::rowCount(1, 0), "1 row");
    EXPECT_EQ(BottomBarText::rowCount(12, 3), "12 rows, 3 selected");
}

TEST(BottomBarText, MarkedAndHiddenColumnsOnlyFromOne) {
    EXPECT_EQ(BottomBarText::marked(0), std::nullopt);
    EXPECT_EQ(BottomBarText::marked(2), "\u00b7 2 with a changed bid (kept until the next report)");
    EXPECT_EQ(BottomBarText::hiddenColumns(0), std::nullopt);
    EXPECT_EQ(BottomBarText::hiddenColumns(1), "+1 column hidden \u2014 widen the window");
    EXPECT_EQ(BottomBarText::hiddenColumns(6), "+6 columns hidden \u2014 widen the window");
}

}  // namespace
}  // namespace zentor
