#include "ZentorCore/rank/RatioSplit.h"

#include <algorithm>

namespace zentor::RatioSplit {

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
