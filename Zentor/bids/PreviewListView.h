#pragma once

#include <QListView>
#include <QStyledItemDelegate>

#include "Zentor/bids/BidCellPainting.h"

// The lines of the themed bid previews: a list whose rows a delegate paints whole, each as
// tall as its texts need at the list's width.

namespace zentor {

// Paints a whole preview row and knows its height at a width; a row's texts wrap, so rows
// differ in height.
class PreviewRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints in `style` from now on.
    void setStyle(const PreviewStyle& style) { style_ = style; }

    virtual int rowHeight(const QModelIndex& index, int width) const = 0;
    // As wide as the list's viewport, as tall as `rowHeight` says.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    PreviewStyle style_;
    // The widths and heights of the rows' texts, kept from one change to the next.
    mutable TextMeasures measures_;
};

// A list of preview rows, scrolling by pixels, that draws no background of its own (the card
// behind it shows) and selects nothing.
class PreviewListView : public QListView {
    Q_OBJECT

public:
    explicit PreviewListView(QWidget* parent = nullptr);

    // What the rows take at `width` from the top, counted only until it passes `limit`.
    int rowsHeight(int width, int limit) const;

protected:
    // New values can take another number of lines: the rows are laid out again.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
};

}  // namespace zentor
