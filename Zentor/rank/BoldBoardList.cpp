#include "Zentor/rank/BoldBoardList.h"

#include <QMouseEvent>

namespace zentor {

BoldBoardList::BoldBoardList(QWidget* parent) : QListView(parent) {}

bool BoldBoardList::delegateTakes(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    return index.isValid() && edit(index, NoEditTriggers, event);
}

void BoldBoardList::mousePressEvent(QMouseEvent* event) {
    if (!delegateTakes(event)) QListView::mousePressEvent(event);
}

void BoldBoardList::mouseReleaseEvent(QMouseEvent* event) {
    if (!delegateTakes(event)) QListView::mouseReleaseEvent(event);
}

void BoldBoardList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!delegateTakes(event)) QListView::mouseDoubleClickEvent(event);
}

}  // namespace zentor
