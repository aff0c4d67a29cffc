/*
 * Checks how column widths are fitted to a table's visible width. ColumnShrink::shrink takes an
 * overflow in points and returns fractional widths, drawing on the inner columns first and on the
 * first column after that. ColumnShrink::fill takes the visible width and returns whole points,
 * shrinking or growing as needed within each column's bounds. Both are run over tables of cases,
 * and fill also over a sweep of widths.
 */
#include "ZentorCore/drill/ColumnShrink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zentor;

namespace {

// A column is given as width, minimum and, optionally, maximum; its slack is the width less the
// minimum. A negative overflow means there is room to spare.
struct ShrinkCase {
    std::string name;
    std::vector<ShrinkColumn> columns;
    double overflow;
    std::vector<double> expected;
};

// Name, A, B and Open as the drill table lays them out.
const std::vector<ShrinkColumn> nameABOpen = {{300, 220}, {150, 120}, {110, 100}, {24, 24}};

}  // namespace

TEST(ColumnShrinkTest, TableOfCases) {
    // In the first case A has 30 points of slack and B has 10, so they give 22.5 and 7.5 of the
    // 30. With an overflow of 50 they give all 40 and Name gives the last 10.
    const std::vector<ShrinkCase> cases = {
        {"inner columns give in proportion to their slack", nameABOpen, 30, {300, 127.5, 102.5, 24}},
        {"slack short of the overflow: inner at minimum, Name gives the rest", nameABOpen, 50, {290, 120, 100, 24}},
        {"exactly 1 point too wide is left alone", nameABOpen, 1, {300, 150, 110, 24}},
        {"1.5 points too wide is shrunk", nameABOpen, 1.5, {300, 148.875, 109.625, 24}},
        {"no overflow", nameABOpen, -40, {300, 150, 110, 24}},
        {"two columns are never shrunk", {{300, 100}, {200, 50}}, 100, {300, 200}},
        {"inner columns at minimum: Name alone gives way",
         {{300, 220}, {120, 120}, {100, 100}, {24, 24}},
         30,
         {270, 120, 100, 24}},
        {"Name stops at its minimum and the rest stays",
         {{240, 220}, {120, 120}, {100, 100}, {24, 24}},
         50,
         {220, 120, 100, 24}},
        {"an inner column below its minimum gives nothing and is not raised",
         {{300, 220}, {90, 120}, {140, 100}, {24, 24}},
         20,
         {300, 90, 120, 24}},
        {"the last column keeps its width even with slack", {{300, 220}, {150, 120}, {200, 40}}, 60, {270, 120, 200}},
    };
    for (const ShrinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> widths = ColumnShrink::shrink(c.columns, c.overflow);
        ASSERT_EQ(widths.size(), c.expected.size());
        for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_DOUBLE_EQ(widths[i], c.expected[i]) << "column " << i;
    }
}

namespace {

struct FillCase {
    std::string name;
    std::vector<ShrinkColumn> columns;
    int visible;
    std::vector<int> expected;
};

// Name (220 to 444), A (120 to 270), B (100 to 330) and Open (24 only), laid out at 300, 150,
// 110 and 24: 584 points in all.
const std::vector<ShrinkColumn> boundedNameABOpen = {{300, 220, 444}, {150, 120, 270}, {110, 100, 330}, {24, 24, 24}};

}  // namespace

TEST(ColumnShrinkTest, FillKeepsTheFirstColumnWithinItsBoundsAndSpreadsTheRest) {
    // At 828 points, Name at 444 and Open at 24 leave 100 more than A and B had, so each gains 50.
    // At 831 the extra is 103: 51 each, and the odd point goes to A. At 1000 the extra is 272, but
    // A can take only 120 before its maximum, so B takes 152.
    const std::vector<FillCase> cases = {
        {"a little room: the first column takes it", boundedNameABOpen, 600, {316, 150, 110, 24}},
        {"the first column up to its maximum exactly", boundedNameABOpen, 728, {444, 150, 110, 24}},
        {"past its maximum the others share the rest", boundedNameABOpen, 828, {444, 200, 160, 24}},
        {"an uneven rest goes point by point from the left", boundedNameABOpen, 831, {444, 202, 161, 24}},
        {"a column at its maximum leaves the rest of its share to the others",
         boundedNameABOpen,
         1000,
         {444, 270, 262, 24}},
        {"every column at its maximum: the rest stays as a margin", boundedNameABOpen, 1400, {444, 270, 330, 24}},
        {"one point over: too little to shrink, the first gives it", boundedNameABOpen, 583, {299, 150, 110, 24}},
        {"shrunk to 127.5 and 102.5; the rounding comes off the first", boundedNameABOpen, 554, {299, 128, 103, 24}},
        {"every column at its minimum and still too wide", boundedNameABOpen, 400, {220, 120, 100, 24}},
        {"a first column laid out past its maximum comes back to it",
         {{500, 220, 444}, {150, 120, 270}, {24, 24, 24}},
         674,
         {444, 206, 24}},
        {"without maximums the first column takes everything",
         {{300, 220}, {150, 120}, {110, 100}, {24, 24}},
         1000,
         {716, 150, 110, 24}},
        {"no columns", {}, 500, {}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColumnShrink::fill(c.columns, c.visible), c.expected);
    }
}

// The drill table's Name column: whatever the width, it stays within 220 to 444 and the data
// columns end at the edge, until they too are at their maximums.
TEST(ColumnShrinkTest, FillNeverTakesTheFirstColumnPastItsMaximumAtAnyWidth) {
    // The minimums add up to 414 and the maximums to 1308, so the sweep covers widths that are too
    // small, widths that can be filled exactly and widths that leave a margin.
    const std::vector<ShrinkColumn> columns = {
        {320, 220, 444}, {90, 54, 270}, {70, 44, 210}, {120, 72, 360}, {24, 24, 24}};
    for (int visible = 300; visible <= 2600; visible += 7) {
        SCOPED_TRACE(visible);
        const std::vector<int> widths = ColumnShrink::fill(columns, visible);
        int sum = 0;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            sum += widths[i];
            EXPECT_LE(widths[i], std::max(columns[i].maxWidth, columns[i].width));
        }
        EXPECT_GE(widths[0], 220);
        EXPECT_LE(widths[0], 444);
        const int widest = 444 + 270 + 210 + 360 + 24;
        // Below the sum of the minimums the columns cannot fit, so an exact total is only expected
        // from there on, and past the sum of the maximums it stops growing.
        if (visible >= 220 + 54 + 44 + 72 + 24) {
            EXPECT_EQ(sum, std::min(visible, widest));
        }
    }
}
