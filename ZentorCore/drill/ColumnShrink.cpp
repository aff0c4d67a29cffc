#include "ZentorCore/drill/ColumnShrink.h"

#include <algorithm>

namespace zentor::ColumnShrink {

std::vector<double> shrink(const std::vector<ShrinkColumn>& columns, double overflow) {
    std::vector<double> widths;
    widths.reserve(columns.size());
    for (const ShrinkColumn& column : columns) widths.push_back(column.width);
    if (overflow <= 1 || columns.size() < 3) return widths;

    const std::size_t last = columns.size() - 1;
    for (int pass = 0; pass < 4 && overflow > 0.5; ++pass) {
        double slack = 0;
        for (std::size_t i = 1; i < last; ++i) slack += std::max(0.0, widths[i] - columns[i].minWidth);
        if (slack <= 0.5) break;
        const double take = std::min(slack, overflow);
        for (std::size_t i = 1; i < last; ++i)
            widths[i] -= std::max(0.0, widths[i] - columns[i].minWidth) * take / slack;
        overflow -= take;
    }
    if (overflow > 0.5) widths[0] = std::max(columns[0].minWidth, widths[0] - overflow);
    return widths;
}

}  // namespace zentor::ColumnShrink
