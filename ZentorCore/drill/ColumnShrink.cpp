#include "ZentorCore/drill/ColumnShrink.h"

#include <algorithm>
#include <cmath>

namespace zentor::ColumnShrink {

namespace {

// The largest whole width a column may take; a column without a maximum has no such bound.
int wholeMaximum(const ShrinkColumn& column) {
    constexpr double unbounded = std::numeric_limits<int>::max() / 2;
    return int(std::floor(std::min(column.maxWidth, unbounded)));
}

}  // namespace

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

std::vector<int> fill(const std::vector<ShrinkColumn>& columns, int visible) {
    double total = 0;
    for (const ShrinkColumn& column : columns) total += column.width;
    std::vector<int> widths;
    widths.reserve(columns.size());
    for (double width : shrink(columns, total - visible)) widths.push_back(int(std::lround(width)));
    if (widths.empty()) return widths;

    // The first column takes what the others leave, rounding included, within its bounds.
    int others = 0;
    for (std::size_t i = 1; i < widths.size(); ++i) others += widths[i];
    const int lowest = int(std::ceil(columns[0].minWidth));
    widths[0] = std::max(lowest, std::min(visible - others, std::max(lowest, wholeMaximum(columns[0]))));

    // Room past the first column's maximum goes to the others in equal shares, each up to its
    // own maximum; a share that does not divide evenly goes point by point from the left.
    int spare = visible - others - widths[0];
    while (spare > 0) {
        std::vector<std::size_t> open;
        for (std::size_t i = 1; i < widths.size(); ++i)
            if (widths[i] < wholeMaximum(columns[i])) open.push_back(i);
        if (open.empty()) break;
        const int share = std::max(1, spare / int(open.size()));
        for (std::size_t i : open) {
            const int given = std::min({share, spare, wholeMaximum(columns[i]) - widths[i]});
            widths[i] += given;
            spare -= given;
            if (spare == 0) break;
        }
    }
    return widths;
}

}  // namespace zentor::ColumnShrink
