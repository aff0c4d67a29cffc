#include "Zentor/look/LookCard.h"

#include <QPainter>
#include <QPainterPath>

namespace zentor {

void paintLookCard(QPainter& painter, const QRectF& rect, const LookTheme& theme) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, theme.cardRadius, theme.cardRadius);
    painter.fillPath(shape, theme.card);
    // The stroke lies inside the shape: its path is inset by half the line width.
    constexpr double line = 1;
    QPainterPath border;
    const double radius = std::max(0.0, theme.cardRadius - line / 2);
    border.addRoundedRect(rect.adjusted(line / 2, line / 2, -line / 2, -line / 2), radius, radius);
    painter.strokePath(border, QPen(theme.cardBorder, line));
    painter.restore();
}

}  // namespace zentor
