/*
 * Keeps a layout's items in a vector and gives QLayout the access it needs to walk and remove
 * them. Subclasses read the shown ones and place them, while adding or taking an item invalidates
 * the layout so that its sizes are worked out anew.
 */
#include "Zentor/look/widgets/ItemListLayout.h"

namespace zentor {

ItemListLayout::ItemListLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

ItemListLayout::~ItemListLayout() {
    // Deleting a widget's item leaves the widget itself alone; that belongs to its parent widget.
    for (QLayoutItem* item : items_) delete item;
}

void ItemListLayout::addItem(QLayoutItem* item) {
    items_.push_back(item);
    invalidate();
}

int ItemListLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* ItemListLayout::itemAt(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

// Ownership passes to the caller, and later items move down one index, so a loop that empties the
// layout takes index 0 until it gets null.
QLayoutItem* ItemListLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    invalidate();
    return item;
}

std::vector<QLayoutItem*> ItemListLayout::shownItems() const {
    std::vector<QLayoutItem*> shown;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) shown.push_back(item);
    return shown;
}

QSize ItemListLayout::largestShownMinimum() const {
    QSize size;
    for (const QLayoutItem* item : shownItems()) size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

}  // namespace zentor
