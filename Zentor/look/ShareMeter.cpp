/*
 * Paints a low and a high share as two overlaid fills on one bar, followed by the share's text.
 * The bar's width is chosen by the caller and stays fixed for the widget's life, while the text's
 * width follows the bounds, so the total size changes with them. sizeFor() and paint() use the
 * same font, gap and shareText(), which keeps the measured size in line with the drawing.
 * setShare() stores the bounds before refresh() reads them for the accessible name.
 */
#include "Zentor/look/ShareMeter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/MeterText.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/rank/KeywordFilter.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

constexpr double meterSpacing = 6;
constexpr double midMarkWidth = 1.5;

QFont shareTextFont() { return pixelFont(12, QFont::Medium); }

QString shareText(std::optional<double> low, std::optional<double> high) {
    return QString::fromStdString(ShareFormat::text(low, high));
}

}  // namespace

ShareMeter::ShareMeter(std::optional<double> low, std::optional<double> high, VerdictKind kind, double width,
                       QWidget* parent)
    : LookWidget(parent), low_(low), high_(high), kind_(kind), width_(width) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void ShareMeter::setShare(std::optional<double> low, std::optional<double> high, VerdictKind kind) {
    low_ = low;
    high_ = high;
    kind_ = kind;
    refresh();
    // New bounds can give a longer or shorter text, and with it another size hint.
    updateGeometry();
    update();
}

QSize ShareMeter::sizeFor(std::optional<double> low, std::optional<double> high, double width) {
    const QFontMetricsF metrics(shareTextFont());
    const double total = width + meterSpacing + metrics.horizontalAdvance(shareText(low, high));
    // Rounding up and adding a pixel leaves the text slightly more room than its measured advance.
    return {static_cast<int>(std::ceil(total)) + 1, static_cast<int>(std::ceil(std::max(barHeight, metrics.height())))};
}

void ShareMeter::paint(QPainter& painter, const QRect& rect, std::optional<double> low, std::optional<double> high,
                       VerdictKind kind, double width, const LookTheme& theme, const std::optional<QColor>& textColor) {
    const QColor fill = theme.tone(kind).fill;
    const QRectF bar(rect.left(), rect.top() + (rect.height() - barHeight) / 2, width, barHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(bar, barHeight / 2, barHeight / 2);
    // The clip holds the fills and the middle mark inside the track's rounded outline, whatever
    // shape a very short fill would have by itself.
    painter.setClipPath(clip);
    LookPainting::fillCapsule(painter, bar, theme.track);
    // Both bounds are needed for a fill; with just one, the track stays empty.
    if (low && high) {
        // Each bound is clamped on its own; a low above the high is drawn as it is.
        const double lo = std::clamp(*low, 0.0, 1.0);
        const double hi = std::clamp(*high, 0.0, 1.0);
        // The pale fill starts at the left edge too, not at the low bound, so the solid one must
        // come second to cover it. With bounds 0.25 and 0.5 on a width of 60, pale covers 0 to 30
        // and solid then covers 0 to 15.
        LookPainting::fillCapsule(painter, QRectF(bar.left(), bar.top(), hi * width, barHeight),
                                  LookPainting::withOpacity(fill, 0.4));
        LookPainting::fillCapsule(painter, QRectF(bar.left(), bar.top(), lo * width, barHeight), fill);
    }
    painter.fillRect(QRectF(bar.left() + width * 0.5 - midMarkWidth / 2, bar.top(), midMarkWidth, barHeight),
                     theme.text3);
    // The text lies to the right of the bar, outside the clip, and would not show with it on.
    painter.setClipping(false);

    painter.setFont(shareTextFont());
    painter.setPen(textColor.value_or(theme.text2));
    const double textLeft = bar.right() + meterSpacing;
    // The + 1 makes up for QRect::right() being the last pixel inside; a `rect` narrower than the
    // bar gives the text a width of 0.
    painter.drawText(QRectF(textLeft, rect.top(), std::max(0.0, rect.right() + 1 - textLeft), rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, shareText(low, high));
    painter.restore();
}

QSize ShareMeter::sizeHint() const { return sizeFor(low_, high_, width_); }

void ShareMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), low_, high_, kind_, width_, theme());
}

void ShareMeter::refresh() { setAccessibleName(QString::fromStdString(shareSpokenText(low_, high_))); }

}  // namespace zentor
