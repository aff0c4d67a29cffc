#pragma once

#include "Zentor/bids/PreviewListView.h"

namespace zentor {

class BidPreviewModel;
struct PreviewCell;

// Paints a row of a themed preview as a line of cells side by side at their column widths,
// vertically centred, over a hairline: the keyword in up to 2 lines, short texts, the old and
// new bid, the change capsule, the limit and the note in up to 3 lines. Hovering a cell with a
// tooltip (the country list, the note) shows it.
class PreviewLineDelegate : public PreviewRowDelegate {
    Q_OBJECT

public:
    PreviewLineDelegate(const BidPreviewModel& model, QObject* parent = nullptr);

    int rowHeight(const QModelIndex& index, int width) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    // Each cell's left edge and width within a row of `width`.
    std::vector<std::pair<int, int>> places(const std::vector<PreviewCell>& cells, int width) const;
    int cellHeight(const PreviewCell& cell, int width) const;
    void paintCell(QPainter& painter, const QRect& rect, const PreviewCell& cell) const;

    const BidPreviewModel& model_;
};

}  // namespace zentor
