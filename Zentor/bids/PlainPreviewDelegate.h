#pragma once

#include <QStyledItemDelegate>

#include "Zentor/bids/BidCellPainting.h"

namespace zentor {

class BidPreviewModel;

// Paints the cells of the classic look's preview tables: texts as the table's own items are
// drawn, in the sheet's colours (the new bid semibold, country lists cut by whole codes); the
// change as coloured text; the limit as a capsule; the note behind any recent-raise note, on one
// line cut at its end.
class PlainPreviewDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    PlainPreviewDelegate(const BidPreviewModel& model, QObject* parent = nullptr);

    void setStyle(const PreviewStyle& inks) { style_ = inks; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const BidPreviewModel& model_;
    PreviewStyle style_;
};

}  // namespace zentor
