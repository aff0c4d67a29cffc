/*
 * Measures the height of each line, turns the heights into line tops and, when asked, places the
 * items; without that last step it serves as a pure height calculation.
 */
#include "Zentor/look/widgets/LineStack.h"

#include <QLayoutItem>

#include <algorithm>

namespace zentor::LineStack {

int stack(const std::vector<Placed>& placed, int lines, const QRect& area, int lineGap, bool apply, bool fillLine) {
    std::vector<int> lineHeights(static_cast<std::size_t>(lines), 0);
    for (const Placed& one : placed) {
        // The line index is used unchecked, so it must lie from 0 to one below the number of
        // lines.
        int& line = lineHeights[static_cast<std::size_t>(one.place.line)];
        line = std::max(line, one.item->sizeHint().height());
    }
    std::vector<int> lineTops;
    int y = area.y();
    for (int height : lineHeights) {
        lineTops.push_back(y);
        y += height + lineGap;
    }
    if (apply) {
        for (const Placed& one : placed) {
            const auto line = static_cast<std::size_t>(one.place.line);
            const int height = fillLine ? std::min(lineHeights[line], one.item->maximumSize().height())
                                        : one.item->sizeHint().height();
            one.item->setGeometry(QRect(area.x() + one.place.x, lineTops[line] + (lineHeights[line] - height) / 2,
                                        one.place.width, height));
        }
    }
    // A gap was added after the last line too and comes off here: heights 20 and 30 with gap 5
    // advance y by 60 and return 55.
    return lines == 0 ? 0 : y - lineGap - area.y();
}

}  // namespace zentor::LineStack
