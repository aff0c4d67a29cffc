/*
 * Draws an open ring and turns it with a repeating timer that runs from the show event to the hide
 * event, so a hidden spinner asks for no repaints. Each tick moves the shared angle on and
 * requests a paint, and painting works only from that angle, the colour and the present size.
 */
#include "Zentor/look/BusySpinner.h"

#include <algorithm>

#include <QPainter>
#include <QPen>

namespace zentor {

namespace {

// Twelve steps of 30 degrees at 80 ms each make one turn in 960 ms.
constexpr int stepDegrees = 30;
constexpr int stepMs = 80;

}  // namespace

BusySpinner::BusySpinner(QWidget* parent) : QWidget(parent), color_(palette().color(QPalette::WindowText)) {
    setAttribute(Qt::WA_TranslucentBackground);
    timer_.setInterval(stepMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + stepDegrees) % 360;
        update();
    });
}

void BusySpinner::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    const qreal penWidth = std::max(1.5, side / 8.0);
    QPen pen(color_, penWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Half the pen lies outside the arc's path, so the inset keeps the stroke within the widget: a
    // side of 16 gives a pen of 2, an inset of 2 and a ring 12 across.
    const qreal inset = penWidth / 2 + 1;
    const QRectF ring((width() - side) / 2.0 + inset, (height() - side) / 2.0 + inset, side - 2 * inset,
                      side - 2 * inset);
    // Qt counts angles anticlockwise in sixteenths of a degree; the ring turns clockwise.
    painter.drawArc(ring, -angle_ * 16, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start();
}

void BusySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
}

}  // namespace zentor
