#pragma once

#include <QStyledItemDelegate>

#include "Zentor/look/AppLook.h"

namespace zentor {

class KeywordTableModel;

// Draws the calm table's cells with the look components' painters: the verdict pill, rank
// track, share meter and popularity dots; text cells in the look's colours. Paints only.
class CalmCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    CalmCellDelegate(const KeywordTableModel& model, QObject* parent = nullptr);

    void setTheme(LookTheme theme, ColorScheme scheme, bool namesHidden);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The note under a bid tells its own help.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const KeywordTableModel& model_;
    LookTheme theme_;
    ColorScheme scheme_ = ColorScheme::light;
    bool namesHidden_ = false;
};

}  // namespace zentor
