#include "Zentor/look/widgets/PriorityRowLayout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace zentor {

namespace {

int rowWidth(const std::vector<int>& widths, int spacing) {
    int width = 0;
    for (int each : widths) width += each;
    return width + spacing * std::max(0, static_cast<int>(widths.size()) - 1);
}

std::vector<int> idealWidths(const std::vector<QLayoutItem*>& items) {
    std::vector<int> widths;
    for (const QLayoutItem* item : items) widths.push_back(item->sizeHint().width());
    return widths;
}

}  // namespace

PriorityRowLayout::PriorityRowLayout(int spacing, QWidget* parent) : ItemListLayout(parent), spacing_(spacing) {}

void PriorityRowLayout::addLeadingWidget(QWidget* widget, int rank) {
    addChildWidget(widget);
    auto* item = new QWidgetItemV2(widget);
    ranks_[item] = std::max(rank, 0);
    addItem(item);
}

void PriorityRowLayout::addTrailingWidget(QWidget* widget) {
    addChildWidget(widget);
    addItem(new QWidgetItemV2(widget));
}

QLayoutItem* PriorityRowLayout::takeAt(int index) {
    QLayoutItem* item = ItemListLayout::takeAt(index);
    ranks_.erase(item);
    return item;
}

std::vector<bool> PriorityRowLayout::kept(const std::vector<int>& widths, const std::vector<int>& ranks, int spacing,
                                          int room) {
    std::vector<bool> keep(widths.size(), true);
    const auto widthKept = [&] {
        std::vector<int> shown;
        for (std::size_t i = 0; i < widths.size(); ++i)
            if (keep[i]) shown.push_back(widths[i]);
        return rowWidth(shown, spacing);
    };
    while (widthKept() > room) {
        // The part of the highest rank still kept, the later one of equal ranks; rank 0 stays.
        std::size_t drop = widths.size();
        for (std::size_t i = 0; i < widths.size(); ++i) {
            if (keep[i] && ranks[i] > 0 && (drop == widths.size() || ranks[i] >= ranks[drop])) drop = i;
        }
        if (drop == widths.size()) break;
        keep[drop] = false;
    }
    return keep;
}

void PriorityRowLayout::split(std::vector<QLayoutItem*>& leading, std::vector<QLayoutItem*>& trailing) const {
    for (QLayoutItem* item : shownItems()) (ranks_.count(item) ? leading : trailing).push_back(item);
}

int PriorityRowLayout::trailingWidth(const std::vector<QLayoutItem*>& trailing) const {
    return rowWidth(idealWidths(trailing), spacing_);
}

QSize PriorityRowLayout::sizeHint() const {
    std::vector<QLayoutItem*> leading;
    std::vector<QLayoutItem*> trailing;
    split(leading, trailing);
    int height = 0;
    for (const QLayoutItem* item : shownItems()) height = std::max(height, item->sizeHint().height());
    const int gap = leading.empty() || trailing.empty() ? 0 : spacing_;
    const QMargins margins = contentsMargins();
    return {rowWidth(idealWidths(leading), spacing_) + gap + trailingWidth(trailing) + margins.left() + margins.right(),
            height + margins.top() + margins.bottom()};
}

QSize PriorityRowLayout::minimumSize() const {
    std::vector<QLayoutItem*> leading;
    std::vector<QLayoutItem*> trailing;
    split(leading, trailing);
    std::vector<int> staying;
    for (QLayoutItem* item : leading)
        if (ranks_.at(item) == 0) staying.push_back(item->sizeHint().width());
    int height = 0;
    for (const QLayoutItem* item : shownItems()) height = std::max(height, item->minimumSize().height());
    const int gap = staying.empty() || trailing.empty() ? 0 : spacing_;
    const QMargins margins = contentsMargins();
    return {rowWidth(staying, spacing_) + gap + trailingWidth(trailing) + margins.left() + margins.right(),
            height + margins.top() + margins.bottom()};
}

void PriorityRowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    std::vector<QLayoutItem*> leading;
    std::vector<QLayoutItem*> trailing;
    split(leading, trailing);

    const int trailingRoom = trailingWidth(trailing);
    int right = area.right() + 1;
    for (auto item = trailing.rbegin(); item != trailing.rend(); ++item) {
        const QSize size = (*item)->sizeHint();
        right -= size.width();
        (*item)->setGeometry(QRect(right, area.top() + (area.height() - size.height()) / 2, size.width(),
                                   std::min(size.height(), area.height())));
        right -= spacing_;
    }

    std::vector<int> ranks;
    for (QLayoutItem* item : leading) ranks.push_back(ranks_.at(item));
    const int room = area.width() - trailingRoom - (trailing.empty() ? 0 : spacing_);
    const std::vector<bool> keep = kept(idealWidths(leading), ranks, spacing_, room);
    int left = area.left();
    for (std::size_t i = 0; i < leading.size(); ++i) {
        QLayoutItem* item = leading[i];
        if (!keep[i]) {
            item->setGeometry(QRect(area.topLeft(), QSize(0, 0)));
            continue;
        }
        const QSize size = item->sizeHint();
        item->setGeometry(QRect(left, area.top() + (area.height() - size.height()) / 2, size.width(),
                                std::min(size.height(), area.height())));
        left += size.width() + spacing_;
    }
}

}  // namespace zentor
