/*
 * Draws a horizontal dashed line through the widget's middle, its end points computed from the
 * rectangle alone.
 */
#include "Zentor/look/widgets/DashLine.h"

#include <QPainter>
#include <QPen>

namespace zentor {

DashLine::DashLine(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QLineF DashLine::path(const QRectF& rect) {
    const double middle = rect.center().y();
    return {QPointF(rect.left(), middle), QPointF(rect.right(), middle)};
}

void DashLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(color_, 1);
    pen.setDashPattern({3, 3});  // in pen widths, so points at width 1
    // Other caps add half the pen width to both ends of a dash, which would make 3 on, 3 off look
    // like 4 on, 2 off.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(path(QRectF(rect())));
}

}  // namespace zentor
