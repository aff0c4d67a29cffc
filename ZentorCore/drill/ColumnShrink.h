#pragma once

#include <vector>

namespace zentor {

// One column of a table that has grown wider than its visible area.
struct ShrinkColumn {
    double width = 0;
    double minWidth = 0;
};

namespace ColumnShrink {

// The widths (same order, display order) that take `overflow` points out of a table's columns.
// Nothing changes with an overflow of 1 point or less, or with fewer than 3 columns. The inner
// columns give way first, each in proportion to how far it stands above its minimum width (up
// to 4 passes); what they cannot give comes from the first column, never below its minimum,
// and whatever is still left stays. The last column is never changed.
std::vector<double> shrink(const std::vector<ShrinkColumn>& columns, double overflow);

}  // namespace ColumnShrink

}  // namespace zentor
