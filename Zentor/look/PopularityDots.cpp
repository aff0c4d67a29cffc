/*
 * Draws a row of dots from an optional number and keeps the tooltip and accessible name in step
 * with it. The static paint needs no widget, so other painters can draw the same row; the widget's
 * own paint event goes through it too.
 */
#include "Zentor/look/PopularityDots.h"

#include <QPainter>

#include "ZentorCore/platform/NumberText.h"

namespace zentor {

namespace {

constexpr int dotCount = 5;
constexpr int dotSize = 6;
constexpr int dotSpacing = 2;

}  // namespace

PopularityDots::PopularityDots(std::optional<std::int64_t> value, QWidget* parent) : LookWidget(parent), value_(value) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void PopularityDots::setValue(std::optional<std::int64_t> value) {
    value_ = value;
    // The texts are stored on the widget, so they must be renewed with the value; repainting alone
    // would leave them old.
    refresh();
    update();
}

QString PopularityDots::help(std::optional<std::int64_t> value) {
    if (!value) return QStringLiteral("Popularity unknown");
    return QStringLiteral("Search popularity %1 of 5").arg(QString::fromStdString(formatInt(*value)));
}

QString PopularityDots::spokenLabel(std::optional<std::int64_t> value) {
    if (!value) return QStringLiteral("Popularity unknown");
    return QStringLiteral("Popularity %1 of 5").arg(QString::fromStdString(formatInt(*value)));
}

// Five dots of 6 and four gaps of 2 make 38 by 6.
QSize PopularityDots::size() { return {dotCount * dotSize + (dotCount - 1) * dotSpacing, dotSize}; }

void PopularityDots::paint(QPainter& painter, const QRect& rect, std::optional<std::int64_t> value,
                           ColorScheme scheme) {
    // The platform's accent and secondary colours: those of the classic look.
    const LookTheme classic = AppLooks::theme(AppLook::classic, scheme);
    // Centres the row in height: a rectangle 20 high leaves 7 above the dots.
    const int top = rect.top() + (rect.height() - dotSize) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int position = 1; position <= dotCount; ++position) {
        // A value of 3 lights positions 1 to 3; zero or less lights none, and more than 5 lights
        // all.
        const bool lit = value && position <= *value;
        painter.setBrush(lit ? classic.accent : classic.track);
        // Dots start 8 apart, at 0, 8, 16, 24 and 32 from the left edge.
        painter.drawEllipse(QRectF(rect.left() + (position - 1) * (dotSize + dotSpacing), top, dotSize, dotSize));
    }
    painter.restore();
}

QSize PopularityDots::sizeHint() const { return size(); }

void PopularityDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), value_, colorSchemeOf(palette()));
}

void PopularityDots::refresh() {
    setToolTip(help(value_));
    setAccessibleName(spokenLabel(value_));
}

}  // namespace zentor
