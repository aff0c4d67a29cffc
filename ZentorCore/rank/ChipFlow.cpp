#include "ZentorCore/rank/ChipFlow.h"

#include <algorithm>
#include <cmath>

namespace zentor::ChipFlow {

Arrangement arrange(const std::vector<Size>& sizes, double spacing, double lineSpacing, double maxWidth) {
    Arrangement result;
    result.frames.reserve(sizes.size());
    double x = 0;
    double y = 0;
    double lineHeight = 0;
    int line = 0;
    for (const Size& size : sizes) {
        // `x` already holds the gap after the previous item; an exact fit stays on the line.
        if (x > 0 && x + size.width > maxWidth) {
            y += lineHeight + lineSpacing;
            x = 0;
            lineHeight = 0;
            ++line;
        }
        result.frames.push_back({line, x, y, size.width, size.height});
        result.width = std::max(result.width, x + size.width);
        x += size.width + spacing;
        lineHeight = std::max(lineHeight, size.height);
    }
    result.height = sizes.empty() ? 0 : y + lineHeight;
    return result;
}

std::vector<Place> place(const std::vector<int>& widths, int spacing, int available) {
    const int line = std::max(0, available);
    std::vector<Size> sizes;
    sizes.reserve(widths.size());
    // Clamped to the line, an item can only wrap after another one, never onto a line alone.
    for (int width : widths) sizes.push_back({static_cast<double>(std::min(std::max(0, width), line)), 0});
    const Arrangement arranged = arrange(sizes, spacing, 0, line);
    std::vector<Place> places;
    places.reserve(widths.size());
    for (const Frame& frame : arranged.frames)
        places.push_back(
            {frame.line, static_cast<int>(std::lround(frame.x)), static_cast<int>(std::lround(frame.width))});
    return places;
}

int lineCount(const std::vector<Place>& places) { return places.empty() ? 0 : places.back().line + 1; }

}  // namespace zentor::ChipFlow
