/*
 * Measures, colours and draws a capsule through static functions that take everything as
 * arguments, so they work with or without a widget. The widget adds a stored state and status:
 * sizeHint() and paintEvent() pass these to the same functions, which keeps layout and drawing in
 * agreement. setStatus() is the way to change them, as it also renews the size and the picture.
 */
#include "Zentor/campaigns/screens/StatusChip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/drill/StatusLabel.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

// sizeFor() and paint() share these measures; a change in only one of the two would clip or
// misplace the text.
constexpr double symbolSide = 9;
constexpr double spacing = 4;
constexpr double horizontalPadding = 9;
constexpr double verticalPadding = 3;
constexpr double strokeWidth = 0.75;

QFont labelFont() { return pixelFont(12, QFont::DemiBold); }

const VerdictTone& toneOf(RowState state, const LookTheme& theme) {
    switch (state) {
        case RowState::running: return theme.good;
        case RowState::paused: return theme.neutral;
        case RowState::onHold: return theme.warn;
    }
    return theme.good;
}

}  // namespace

// The fixed policy in both directions makes a layout keep the chip at its sizeHint().
StatusChip::StatusChip(RowState state, std::string status, QWidget* parent)
    : LookWidget(parent), state_(state), status_(std::move(status)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void StatusChip::setStatus(RowState state, std::string status) {
    // Equal input costs no new layout or repaint, so callers may set the status as often as they
    // like.
    if (state == state_ && status == status_) return;
    state_ = state;
    status_ = std::move(status);
    refresh();
    // A new label usually has another width, so the layout must ask for sizeHint() again; update()
    // alone would repaint at the old size.
    updateGeometry();
    update();
}

QString StatusChip::label() const { return QString::fromStdString(statusChipLabel(state_, status_)); }

// The border comes from the tone's fill at 0.35 in every look. What differs is the text colour and
// the background: classic thins the fill to 0.15, the other looks use the tone's ready-made soft
// colour.
StatusChipColors StatusChip::colors(AppLook look, RowState state, const LookTheme& theme) {
    const VerdictTone& tone = toneOf(state, theme);
    if (look == AppLook::classic) {
        // The classic theme's tones are the system colours; a paused chip writes in the
        // secondary text colour on grey.
        const QColor foreground = state == RowState::paused ? theme.text2 : tone.fill;
        return {foreground, LookPainting::withOpacity(tone.fill, 0.15), LookPainting::withOpacity(tone.fill, 0.35)};
    }
    return {tone.text, tone.soft, LookPainting::withOpacity(tone.fill, 0.35)};
}

// With a label 40 wide and a font 15 high the chip is 9 + 4 + 40 + 2 * 9 = 71 by 15 + 2 * 3 = 21.
// An empty label also drops the spacing, leaving a width of 27. Fractions round up so that the
// text is not cut.
QSize StatusChip::sizeFor(const QString& label) {
    const QFontMetricsF metrics(labelFont());
    const double text = label.isEmpty() ? 0 : spacing + metrics.horizontalAdvance(label);
    const double width = symbolSide + text + 2 * horizontalPadding;
    const double height = std::max(metrics.height(), symbolSide) + 2 * verticalPadding;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

// Takes its size from the label, not from `rect`: a narrower rect does not shrink the chip. In a
// rect 30 high, a chip 21 high starts 4.5 below the top.
void StatusChip::paint(QPainter& painter, const QRect& rect, RowState state, const QString& label,
                       const StatusChipColors& colors) {
    const QSize size = sizeFor(label);
    const QRectF chip(rect.left(), rect.top() + (rect.height() - size.height()) / 2.0, size.width(), size.height());
    // The painter may be shared with other drawing, so the hint, font and pen set below must not
    // leak out.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    LookPainting::fillCapsule(painter, chip, colors.fill);
    // The border lies inside the capsule.
    const QRectF inner = chip.adjusted(strokeWidth / 2, strokeWidth / 2, -strokeWidth / 2, -strokeWidth / 2);
    // A pen draws half its width to each side of the path, hence the inset of 0.375. A chip 21
    // high leaves an inner height of 20.25 and a radius of 10.125, which rounds the ends fully.
    const double radius = std::min(inner.width(), inner.height()) / 2;
    QPainterPath border;
    border.addRoundedRect(inner, radius, radius);
    QPen pen(colors.stroke, strokeWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(border, pen);
    const double centreY = chip.center().y();
    const double symbolLeft = chip.left() + horizontalPadding;
    Symbols::paint(painter, statusChipSymbol(state),
                   QRectF(symbolLeft, centreY - symbolSide / 2, symbolSide, symbolSide), colors.foreground);
    if (!label.isEmpty()) {
        painter.setFont(labelFont());
        painter.setPen(colors.foreground);
        const double textLeft = symbolLeft + symbolSide + spacing;
        // The text box runs to the chip's edge, across the right padding. In the 71 wide chip it
        // starts at 9 + 9 + 4 = 22 and has 49 for a label of 40, so the padding of 9 remains free.
        painter.drawText(QRectF(textLeft, chip.top(), chip.right() - textLeft, chip.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    }
    painter.restore();
}

QSize StatusChip::sizeHint() const { return sizeFor(label()); }

void StatusChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), state_, label(), colors(look(), state_, theme()));
}

// Updates only what is stored on the widget, the accessible name and the symbol property. Painting
// does not read them, and resizing and repainting are left to setStatus().
void StatusChip::refresh() {
    setAccessibleName(label());
    setProperty(Symbols::property, QString::fromStdString(statusChipSymbol(state_)));
}

}  // namespace zentor
