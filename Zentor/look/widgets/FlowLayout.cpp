/*
 * Turns the shown items' ideal sizes into lines through ChipFlow and the result into Qt geometry.
 * The size hint, the height for a width and the placement share one arranging step, so the height
 * reserved for a width matches the lines laid out at it. Margins stay outside that step: they come
 * off the width before it and are added back to the sizes, or shift the items, after it.
 */
#include "Zentor/look/widgets/FlowLayout.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

// Rounding up keeps a fractional extent covered: 20.25 asks for 21, where a plain cast would
// reserve 20.
int whole(double value) { return static_cast<int>(std::ceil(value)); }

}  // namespace

FlowLayout::FlowLayout(int spacing, int lineSpacing, QWidget* parent)
    : ItemListLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {}

void FlowLayout::setSqueezesWideItems(bool squeezes) {
    if (squeezes == squeezes_) return;
    squeezes_ = squeezes;
    // The minimum size and the item widths depend on this mode, so sizes cached under the old one
    // must go.
    invalidate();
}

ChipFlow::Arrangement FlowLayout::arrange(double maxWidth) const {
    // Squeezed to the line, a wide item still starts a line of its own unless it is the first on
    // one, so the lines break where they would at its ideal width.
    const double widest = squeezes_ ? std::max(0.0, maxWidth) : std::numeric_limits<double>::infinity();
    std::vector<ChipFlow::Size> sizes;
    for (const QLayoutItem* item : shownItems()) {
        const QSize hint = item->sizeHint();
        // In a width of 100, a squeezed item with an ideal of 140 enters as 100; unsqueezed, the
        // limit is infinite and it stays 140.
        sizes.push_back({std::min(static_cast<double>(hint.width()), widest), static_cast<double>(hint.height())});
    }
    return ChipFlow::arrange(sizes, spacing_, lineSpacing_, maxWidth);
}

QSize FlowLayout::sizeHint() const {
    const ChipFlow::Arrangement arranged = arrange();
    const QMargins margins = contentsMargins();
    return {whole(arranged.width) + margins.left() + margins.right(),
            whole(arranged.height) + margins.top() + margins.bottom()};
}

QSize FlowLayout::minimumSize() const {
    if (squeezes_) return largestShownMinimum();
    QSize size;
    // Width and height grow separately: items of 80 by 20 and 50 by 30 give 80 by 30.
    for (const QLayoutItem* item : shownItems()) size = size.expandedTo(item->sizeHint());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int room = std::max(0, width - margins.left() - margins.right());
    return whole(arrange(room).height) + margins.top() + margins.bottom();
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const ChipFlow::Arrangement arranged = arrange(std::max(0, area.width()));
    // Frames are matched to items by position, so this list must have the order and length that
    // arrange() saw; nothing may show or hide an item in between.
    const std::vector<QLayoutItem*> items = shownItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ChipFlow::Frame& frame = arranged.frames[i];
        items[i]->setGeometry(QRect(area.x() + static_cast<int>(frame.x), area.y() + static_cast<int>(frame.y),
                                    static_cast<int>(frame.width), static_cast<int>(frame.height)));
    }
}

}  // namespace zentor
