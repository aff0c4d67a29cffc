/*
 * Paints the widget's whole rectangle as one capsule in the colour given at construction,
 * antialiased so that its round ends look smooth.
 */
#include "Zentor/look/widgets/CapsuleShape.h"

#include <QPainter>

#include "Zentor/look/LookPainting.h"

namespace zentor {

CapsuleShape::CapsuleShape(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) {}

void CapsuleShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    LookPainting::fillCapsule(painter, QRectF(rect()), color_);
}

}  // namespace zentor
