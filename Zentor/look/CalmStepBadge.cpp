/*
 * Paints a number centred in a filled circle whose size, colours and font weight follow the look.
 * The drawing sits in a static function that takes all it needs as arguments, so it can run
 * without a badge widget, and the widget's own paint event goes through the same function.
 */
#include "Zentor/look/CalmStepBadge.h"

#include <QPainter>

#include "Zentor/look/ViewParts.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor {

CalmStepBadge::CalmStepBadge(std::int64_t n, const LookTheme& theme, AppLook look, QWidget* parent)
    : LookWidget(parent), n_(n), theme_(theme) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QString::fromStdString(formatInt(n)));
    setLook(look);
}

int CalmStepBadge::side(AppLook look) { return look == AppLook::bold ? 24 : 22; }

void CalmStepBadge::paint(QPainter& painter, const QRect& rect, std::int64_t n, const LookTheme& theme, AppLook look) {
    const bool bold = look == AppLook::bold;
    const int s = side(look);
    // Only the rectangle's top left corner counts: the circle keeps its own side of 22 or 24 and
    // is neither centred in a larger rectangle nor shrunk to a smaller one.
    const QRectF circle(rect.left(), rect.top(), s, s);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bold ? theme.accent : theme.accentSoft);
    painter.drawEllipse(circle);
    QFont font = pixelFont(11.5, bold ? QFont::ExtraBold : QFont::Bold);
    painter.setFont(font);
    painter.setPen(bold ? QColor(Qt::white) : theme.accent);
    painter.drawText(circle, Qt::AlignCenter, QString::fromStdString(formatInt(n)));
    // Gives the painter back with the caller's pen, brush, font and hints.
    painter.restore();
}

QSize CalmStepBadge::sizeHint() const { return {side(look()), side(look())}; }

void CalmStepBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), n_, theme_, look());
}

}  // namespace zentor
