#include "Zentor/bids/PreviewListView.h"

#include <QScrollBar>

namespace zentor {

QSize PreviewRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    int width = option.rect.width();
    // The list asks for sizes without a width; its viewport's is the one the rows get.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) width = view->viewport()->width();
    return {width, rowHeight(index, width)};
}

PreviewListView::PreviewListView(QWidget* parent) : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(false);
    // A new width can wrap a text onto another line. A list lays its rows out again on a
    // resize only when it wraps its texts, so it is told it does (the delegate does the wrapping);
    // otherwise a scroll bar appearing at opening leaves rows drawn over their neighbours.
    setResizeMode(QListView::Adjust);
    setWordWrap(true);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    verticalScrollBar()->setSingleStep(12);
}

int PreviewListView::rowsHeight(int width, int limit) const {
    const auto* rows = qobject_cast<const PreviewRowDelegate*>(itemDelegate());
    if (!rows || !model()) return 0;
    int height = 0;
    for (int row = 0; row < model()->rowCount() && height <= limit; ++row)
        height += rows->rowHeight(model()->index(row, modelColumn()), width);
    return height;
}

void PreviewListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    QListView::dataChanged(topLeft, bottomRight, roles);
    scheduleDelayedItemsLayout();
}

}  // namespace zentor
