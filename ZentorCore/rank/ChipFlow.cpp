#include "ZentorCore/rank/ChipFlow.h"

#include <algorithm>

namespace zentor::ChipFlow {

std::vector<Place> place(const std::vector<int>& widths, int spacing, int available) {
    const int line = std::max(0, available);
    std::vector<Place> places;
    places.reserve(widths.size());
    int current = 0;
    int x = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int width = std::min(std::max(0, widths[i]), line);
        if (i > 0 && x + spacing + width > line) {
            ++current;
            x = 0;
        } else if (i > 0) {
            x += spacing;
        }
        places.push_back({current, x, width});
        x += width;
    }
    return places;
}

int lineCount(const std::vector<Place>& places) { return places.empty() ? 0 : places.back().line + 1; }

}  // namespace zentor::ChipFlow
