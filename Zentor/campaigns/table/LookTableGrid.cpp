#include "Zentor/campaigns/table/LookTableGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace zentor::LookTableGrid {

void apply(QTableView& view, const std::optional<QColor>& color) {
    view.setShowGrid(!color);
    if (color) view.setAlternatingRowColors(false);
}

void paint(QPainter& painter, const QTableView& view, const QColor& color) {
    const QHeaderView* rows = view.verticalHeader();
    const int height = view.viewport()->height();
    const int width =
        std::min(view.viewport()->width(), view.horizontalHeader()->length() - view.horizontalHeader()->offset());
    int row = rows->visualIndexAt(0);
    if (row < 0) return;
    painter.save();
    painter.setPen(QPen(color, 1));
    for (; row < rows->count(); ++row) {
        const int logical = rows->logicalIndex(row);
        const int bottom = rows->sectionViewportPosition(logical) + rows->sectionSize(logical) - 1;
        if (bottom > height) break;
        painter.drawLine(0, bottom, width, bottom);
    }
    painter.restore();
}

}  // namespace zentor::LookTableGrid
