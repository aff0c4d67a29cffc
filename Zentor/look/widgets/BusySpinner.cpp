/*
 * Draws an open ring whose turn is driven by a timer. SpinnerTurn watches the show and hide events
 * of the widget it serves to start and stop that timer; each tick moves the angle and requests a
 * repaint, in which the widget reads the angle back and hands it to the ring drawing.
 */
#include "Zentor/look/widgets/BusySpinner.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace zentor {

SpinnerTurn::SpinnerTurn(QWidget* widget) : QObject(widget) {
    timer_.setInterval(stepMs);
    connect(&timer_, &QTimer::timeout, widget, [this, widget] {
        // Twelve steps of 30 degrees make a turn, 960 ms in all; the remainder takes 330 back to
        // 0.
        angle_ = (angle_ + stepDegrees) % 360;
        widget->update();
    });
    widget->installEventFilter(this);
}

bool SpinnerTurn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) timer_.start();
    if (event->type() == QEvent::Hide) timer_.stop();
    // The event is only observed: the base result lets it go on to the widget.
    return QObject::eventFilter(watched, event);
}

BusySpinner::BusySpinner(QWidget* parent)
    : QWidget(parent), turn_(new SpinnerTurn(this)), color_(palette().color(QPalette::WindowText)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void BusySpinner::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void BusySpinner::paintRing(QPainter& painter, const QRectF& area, int angle, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(area.width(), area.height());
    const qreal penWidth = std::max(1.5, side / 8.0);
    QPen pen(color, penWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Half the stroke lies outside the arc's path, so the inset keeps it within the area: a side
    // of 16 gives a pen of 2, an inset of 2 and a ring 12 across.
    const qreal inset = penWidth / 2 + 1;
    const QRectF ring(area.left() + (area.width() - side) / 2.0 + inset,
                      area.top() + (area.height() - side) / 2.0 + inset, side - 2 * inset, side - 2 * inset);
    // Qt counts angles anticlockwise in sixteenths of a degree; the ring turns clockwise.
    painter.drawArc(ring, -angle * 16, 270 * 16);
    painter.restore();
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRing(painter, QRectF(rect()), turn_->angle(), color_);
}

}  // namespace zentor
