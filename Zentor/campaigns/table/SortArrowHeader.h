#pragma once

#include <QHeaderView>

namespace zentor {

// A table's column header whose sort arrow points the way the rows run: up while they ascend,
// down while they descend. Qt hands a style an ascending order as SortDown, and styles differ in
// which way they draw that (Fusion and Windows point it down), so the header draws the arrow
// itself with the style's own up and down arrows, in the place the style keeps for it.
class SortArrowHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit SortArrowHeader(QWidget* parent = nullptr);

    // The arrow drawn in the section: up, down, or none when the rows are not sorted by it.
    Qt::ArrowType arrow(int logicalIndex) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

}  // namespace zentor
