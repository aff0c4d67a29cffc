#pragma once

#include <limits>
#include <vector>

namespace zentor {

// One column of a table that has grown wider than its visible area, or that a fill spreads.
struct ShrinkColumn {
    double width = 0;
    double minWidth = 0;
    double maxWidth = std::numeric_limits<double>::infinity();
};

namespace ColumnShrink {

// The widths (same order, display order) that take `overflow` points out of a table's columns.
// Nothing changes with an overflow of 1 point or less, or with fewer than 3 columns. The inner
// columns give way first, each in proportion to how far it stands above its minimum width (up
// to 4 passes); what they cannot give comes from the first column, never below its minimum,
// and whatever is still left stays. The last column is never changed.
std::vector<double> shrink(const std::vector<ShrinkColumn>& columns, double overflow);

// The whole-point widths that make the columns end at the edge of `visible` points: too wide,
// they are shrunk as above; then the first column takes up (or gives back) the difference,
// within its minimum and maximum. Room the first column cannot take is shared out equally
// among the other columns, each up to its maximum; what they cannot take either stays as a
// margin after the last column. What is still too wide with every column at its minimum stays.
std::vector<int> fill(const std::vector<ShrinkColumn>& columns, int visible);

}  // namespace ColumnShrink

}  // namespace zentor
