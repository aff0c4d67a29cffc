#include "Zentor/rank/ChipFlowLayout.h"

#include "Zentor/rank/LineStack.h"
#include "ZentorCore/rank/ChipFlow.h"

#include <algorithm>

namespace zentor {

ChipFlowLayout::ChipFlowLayout(int spacing, QWidget* parent) : ItemListLayout(parent), gap_(spacing) {}

QSize ChipFlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    const std::vector<QLayoutItem*> items = shownItems();
    for (const QLayoutItem* item : items) {
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    width += gap_ * std::max(0, static_cast<int>(items.size()) - 1);
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize ChipFlowLayout::minimumSize() const { return largestShownMinimum(); }

Qt::Orientations ChipFlowLayout::expandingDirections() const { return Qt::Horizontal; }

int ChipFlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

void ChipFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ChipFlowLayout::arrange(const QRect& rect, bool apply) const {
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    const std::vector<QLayoutItem*> items = shownItems();
    std::vector<int> widths;
    for (const QLayoutItem* item : items) widths.push_back(item->sizeHint().width());
    const std::vector<ChipFlow::Place> places = ChipFlow::place(widths, gap_, area.width());
    std::vector<LineStack::Placed> placed;
    for (std::size_t i = 0; i < items.size(); ++i) placed.push_back({items[i], places[i]});
    return LineStack::stack(placed, ChipFlow::lineCount(places), area, gap_ / 2, apply, false) + margins.top() +
           margins.bottom();
}

}  // namespace zentor
