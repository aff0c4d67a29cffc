/*
 * Lays out two items side by side and derives the row's height from its width. Measuring and
 * placing are separate paths: sizeHint and heightForWidth go through measure, while setGeometry
 * splits the real width with its own call. Both leave the division of the width to RatioSplit.
 */
#include "Zentor/rank/RatioRow.h"

#include <QWidget>

#include "ZentorCore/rank/RatioSplit.h"

#include <algorithm>
#include <cmath>

namespace zentor {

RatioRow::RatioRow(double ratio, double spacing, QWidget* parent)
    : ItemListLayout(parent), ratio_(ratio), spacing_(spacing) {}

// A layout owns the items handed to it, so a refused one is deleted here rather than leaked; the
// caller must not use it afterwards.
void RatioRow::addItem(QLayoutItem* item) {
    if (count() >= 2) {
        delete item;
        return;
    }
    ItemListLayout::addItem(item);
}

// A missing or empty item, such as a hidden widget, counts as 0, which leaves the row's height to
// the other child.
int RatioRow::childHeight(int index, double width) const {
    const QLayoutItem* item = itemAt(index);
    if (!item || item->isEmpty()) return 0;
    const int w = static_cast<int>(std::lround(width));
    return item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height();
}

QSize RatioRow::measure(std::optional<int> proposedWidth) const {
    std::optional<double> width;
    if (proposedWidth) width = *proposedWidth;
    const auto measured = RatioSplit::measure(width, ratio_, spacing_);
    const int height = std::max(childHeight(0, measured.split.first), childHeight(1, measured.split.second));
    return {static_cast<int>(std::lround(measured.width)), height};
}

QSize RatioRow::sizeHint() const { return measure(std::nullopt); }

QSize RatioRow::minimumSize() const {
    // Any width will do, and the height follows the width through heightForWidth.
    return {0, 0};
}

Qt::Orientations RatioRow::expandingDirections() const { return Qt::Horizontal; }

bool RatioRow::hasHeightForWidth() const { return true; }

int RatioRow::heightForWidth(int width) const { return measure(width).height(); }

void RatioRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const auto split = RatioSplit::place(rect.width(), ratio_, spacing_);
    // Rounded edges, so the two children and the gap between them tile the row exactly.
    const int firstEnd = rect.x() + static_cast<int>(std::lround(split.first));
    const int secondStart = rect.x() + static_cast<int>(std::lround(split.first + spacing_));
    // Each edge is rounded from its own full sum, not from rounded parts. With x 0, first 100.4,
    // spacing 12 and second 50.2, the edges are 100, 112 and 163, so the second child is 51 wide
    // although 50.2 alone would round to 50.
    const int secondEnd = rect.x() + static_cast<int>(std::lround(split.first + spacing_ + split.second));
    if (QLayoutItem* first = itemAt(0))
        first->setGeometry(QRect(rect.x(), rect.y(), firstEnd - rect.x(), rect.height()));
    if (QLayoutItem* second = itemAt(1))
        second->setGeometry(QRect(secondStart, rect.y(), secondEnd - secondStart, rect.height()));
}

}  // namespace zentor
