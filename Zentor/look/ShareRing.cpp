/*
 * Paints a low and a high share as arcs laid over a full circle of track. Each arc starts at the
 * top and the later one covers the earlier, so the order is track, high bound, low bound.
 * strokeRingArc() converts a fraction to Qt's angles, and paint() clamps the bounds before calling
 * it. The widget keeps the bounds, the kind and a side length that is set once.
 */
#include "Zentor/look/ShareRing.h"

#include <QPainter>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/MeterText.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

// An arc from the top, clockwise, over `fraction` of the circle.
void strokeRingArc(QPainter& painter, const QRectF& circle, double fraction, const QColor& color) {
    if (fraction <= 0) return;
    QPen pen(color, ShareRing::lineWidth);
    // A flat cap ends the arc exactly at its fraction; the other caps would extend it by half the
    // line's width.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // Qt counts sixteenths of a degree, counter-clockwise from three o'clock.
    const int start = 90 * 16;
    // The minus sign makes the arc run clockwise. A quarter gives -1440 sixteenths, from the top
    // to three o'clock.
    const int span = -static_cast<int>(std::lround(fraction * 360 * 16));
    if (fraction >= 1) {
        painter.drawEllipse(circle);
    } else {
        painter.drawArc(circle, start, span);
    }
}

}  // namespace

ShareRing::ShareRing(std::optional<double> low, std::optional<double> high, VerdictKind kind, double size,
                     QWidget* parent)
    : LookWidget(parent), low_(low), high_(high), kind_(kind), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void ShareRing::setShare(std::optional<double> low, std::optional<double> high, VerdictKind kind) {
    low_ = low;
    high_ = high;
    kind_ = kind;
    refresh();
    // A repaint is enough, as the size hint depends on `size_` alone.
    update();
}

void ShareRing::paint(QPainter& painter, const QRect& rect, std::optional<double> low, std::optional<double> high,
                      VerdictKind kind, double size, const LookTheme& theme) {
    // The inset is half the line's width, so the stroke's outer edge touches the square: with a
    // size of 40, the path is 35 across and the stroke reaches 40.
    const QRectF circle(rect.left() + inset, rect.top() + inset, size - 2 * inset, size - 2 * inset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A full ring is drawn as an ellipse, which a brush left set by the caller would fill.
    painter.setBrush(Qt::NoBrush);
    strokeRingArc(painter, circle, 1, theme.track);
    // With either bound missing, the bare track is shown.
    if (low && high) {
        const QColor fill = theme.tone(kind).fill;
        strokeRingArc(painter, circle, std::clamp(*high, 0.0, 1.0), LookPainting::withOpacity(fill, 0.4));
        strokeRingArc(painter, circle, std::clamp(*low, 0.0, 1.0), fill);
    }
    painter.restore();
}

QSize ShareRing::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void ShareRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), low_, high_, kind_, size_, theme());
}

void ShareRing::refresh() { setAccessibleName(QString::fromStdString(shareSpokenText(low_, high_))); }

}  // namespace zentor
