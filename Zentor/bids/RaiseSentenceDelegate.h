#pragma once

#include "Zentor/bids/PreviewListView.h"

namespace zentor {

class RaisePreviewModel;
struct RaiseRowDisplay;

// Paints a row of the raise preview told in sentences: the keyword beside its detail (country
// and why) and the limit that held it back; any recent-raise note; and for a raise, a bar of the
// old and the new bid against the largest new bid, the amounts and the change; a hairline under
// it. Hovering the note shows it whole.
class RaiseSentenceDelegate : public PreviewRowDelegate {
    Q_OBJECT

public:
    RaiseSentenceDelegate(const RaisePreviewModel& model, QObject* parent = nullptr);

    int rowHeight(const QModelIndex& index, int width) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    // Where a row's parts go at `width`: the heights of its top line, its note and its bar row.
    struct Parts {
        int keywordWidth = 0;
        int detailWidth = 0;
        int top = 0;
        int note = 0;
        int bar = 0;
    };
    Parts parts(const RaiseRowDisplay& row, int width) const;
    void paintBarRow(QPainter& painter, const QRect& rect, const RaiseRowDisplay& row) const;

    const RaisePreviewModel& model_;
};

}  // namespace zentor
