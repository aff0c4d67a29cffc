/*
 * Paints a horizontal table header section by section, taking the sort arrow's direction from the
 * header's own sort order. paintSection asks arrow() about the section it is painting, so what is
 * drawn and what arrow() reports agree. The style still supplies the background, the label, the
 * arrow shapes and the arrow's place.
 */
#include "Zentor/campaigns/table/SortArrowHeader.h"

#include <QPainter>
#include <QStyleOptionHeaderV2>

namespace zentor {

SortArrowHeader::SortArrowHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

Qt::ArrowType SortArrowHeader::arrow(int logicalIndex) const {
    // With the indicator shown on section 2 and descending, arrow(2) is Qt::DownArrow and arrow(1)
    // is Qt::NoArrow.
    if (!isSortIndicatorShown() || sortIndicatorSection() != logicalIndex) return Qt::NoArrow;
    return sortIndicatorOrder() == Qt::AscendingOrder ? Qt::UpArrow : Qt::DownArrow;
}

void SortArrowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    // The parts of QStyle::CE_Header, with the arrow drawn by its direction; the option keeps
    // the style's sort indicator so that the label leaves the arrow its room.
    painter->save();
    // Intersecting keeps a clip the painter already has; replacing it could paint outside the area
    // being redrawn.
    painter->setClipRect(rect, Qt::IntersectClip);
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    QStyleOptionHeaderV2 label = option;
    label.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    if (label.rect.isValid()) style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    const Qt::ArrowType shown = arrow(logicalIndex);
    if (shown != Qt::NoArrow) {
        QStyleOption mark = option;
        mark.rect = style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
        style()->drawPrimitive(shown == Qt::UpArrow ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &mark, painter, this);
    }
    painter->restore();
}

}  // namespace zentor
