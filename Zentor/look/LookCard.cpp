#include "Zentor/look/LookCard.h"

#include <QPainter>
#include <QPainterPath>

namespace zentor {

void paintLookCard(QPainter& painter, const QRectF& rect, const LookTheme& theme) {
    paintLookCard(painter, rect, theme.cardRadius, theme.card, theme.cardBorder);
}

void paintLookCard(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.fillPath(shape, fill);
    // The stroke lies inside the shape: its path is inset by half the line width.
    constexpr double line = 1;
    QPainterPath outline;
    const double inner = std::max(0.0, radius - line / 2);
    outline.addRoundedRect(rect.adjusted(line / 2, line / 2, -line / 2, -line / 2), inner, inner);
    painter.strokePath(outline, QPen(border, line));
    painter.restore();
}

}  // namespace zentor
