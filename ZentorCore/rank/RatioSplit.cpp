#include "ZentorCore/rank/RatioSplit.h"

#include <algorithm>

namespace zentor::RatioSplit {

std::vector<double> weighted(double width, const std::vector<double>& weights, std::size_t count, double spacing) {
    if (count == 0) return {};
    const std::vector<double> shares = weights.size() == count ? weights : std::vector<double>(count, 1.0);
    double total = 0;
    for (double share : shares) total += share;
    total = std::max(total, 0.0001);
    const double room = std::max(0.0, width - spacing * static_cast<double>(count - 1));
    std::vector<double> widths;
    widths.reserve(count);
    for (double share : shares) widths.push_back(room * share / total);
    return widths;
}

Split place(double width, double ratio, double spacing) {
    const double available = std::max(0.0, width - spacing);
    const double first = ratio * available / (ratio + 1);
    return Split{first, available - first};
}

Measure measure(std::optional<double> proposedWidth, double ratio, double spacing) {
    const double width = proposedWidth.value_or(openWidth);
    return Measure{width, place(std::max(measureFloor, width), ratio, spacing)};
}

}  // namespace zentor::RatioSplit
