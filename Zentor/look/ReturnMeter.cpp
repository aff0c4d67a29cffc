/*
 * Paints a ratio as a horizontal bar with its text to the right, and works out how wide each may
 * be. The text is measured first and the bar gets the rest of the width, down to a fixed minimum.
 * tone() and filledFraction() turn the ratio into a colour and a length, and paint() places the
 * bar and hands it to paintBar(), which can also be used alone. The widget passes its ratio, look
 * and theme to these static functions.
 */
#include "Zentor/look/ReturnMeter.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/MeterText.h"
#include "Zentor/look/ViewParts.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

constexpr double returnSpacing = 6;
constexpr double breakEvenMarkWidth = 1.5;

QFont returnTextFont() { return pixelFont(12, QFont::DemiBold); }

double returnTextWidth(std::optional<double> ratio) {
    // The extra pixel is part of both the bar's width and the minimum size, so the two
    // calculations reserve the same room for the text.
    return QFontMetricsF(returnTextFont()).horizontalAdvance(QString::fromStdString(returnText(ratio))) + 1;
}

}  // namespace

ReturnMeter::ReturnMeter(std::optional<double> ratio, bool zeroKnown, QWidget* parent)
    : LookWidget(parent), ratio_(ratio), zeroKnown_(zeroKnown) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

double ReturnMeter::barHeight(AppLook look) { return look == AppLook::bold ? 10 : 6; }

const VerdictTone& ReturnMeter::tone(std::optional<double> ratio, const LookTheme& theme) {
    if (!ratio) return theme.neutral;
    // The order of the tests matters: 1.2 is good, 0.4 fails the first test and is warn, and 0 or
    // a loss falls through to bad.
    if (*ratio >= 1) return theme.good;
    if (*ratio > 0) return theme.warn;
    return theme.bad;
}

double ReturnMeter::filledFraction(std::optional<double> ratio) {
    // A missing ratio and one of zero or less both give an empty bar; the tone and the text tell
    // them apart.
    if (!ratio || *ratio <= 0) return 0;
    // Halving puts break-even in the middle: 1 gives 0.5, 1.5 gives 0.75, and 3 is cut to 2 and
    // gives 1.
    return std::min(*ratio, 2.0) / 2;
}

double ReturnMeter::barWidth(double totalWidth, std::optional<double> ratio) {
    // In a meter too narrow for both, the bar keeps its 50 and the text loses the room.
    return std::max(minimumBarWidth, totalWidth - returnSpacing - returnTextWidth(ratio));
}

QSize ReturnMeter::minimumSizeFor(std::optional<double> ratio, AppLook look) {
    const double width = minimumBarWidth + returnSpacing + returnTextWidth(ratio);
    // The 6 is the amount by which the break-even mark is taller than the bar, so the mark fits
    // even where the text is lower.
    const double height = std::max(barHeight(look) + 6, QFontMetricsF(returnTextFont()).height());
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void ReturnMeter::paintBar(QPainter& painter, const QRectF& bar, std::optional<double> ratio, const LookTheme& theme) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    LookPainting::fillCapsule(painter, bar, theme.track);
    if (ratio)
        LookPainting::fillCapsule(painter,
                                  QRectF(bar.left(), bar.top(), filledFraction(ratio) * bar.width(), bar.height()),
                                  tone(ratio, theme).fill);
    // Drawn after the fill, so the mark stays visible on a bar filled past the middle. It reaches
    // 3 above and 3 below the bar.
    const double markHeight = bar.height() + 6;
    painter.fillRect(QRectF(bar.left() + bar.width() * 0.5 - breakEvenMarkWidth / 2, bar.center().y() - markHeight / 2,
                            breakEvenMarkWidth, markHeight),
                     theme.text2);
    painter.restore();
}

void ReturnMeter::paint(QPainter& painter, const QRect& rect, std::optional<double> ratio, AppLook look,
                        const LookTheme& theme, std::optional<QColor> textColor) {
    const VerdictTone& shade = tone(ratio, theme);
    const double h = barHeight(look);
    const double width = barWidth(rect.width(), ratio);
    const double centreY = rect.top() + rect.height() / 2.0;
    const QRectF bar(rect.left(), centreY - h / 2, width, h);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBar(painter, bar, ratio, theme);
    painter.setFont(returnTextFont());
    // Without a ratio the text takes the theme's secondary colour, not the neutral tone's.
    painter.setPen(textColor.value_or(ratio ? shade.text : theme.text2));
    const double textLeft = bar.right() + returnSpacing;
    // QRect::right() is the last pixel inside, hence the + 1 to reach the true edge. The width
    // stops at 0 when the bar already fills `rect`.
    painter.drawText(QRectF(textLeft, rect.top(), std::max(0.0, rect.right() + 1 - textLeft), rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(returnText(ratio)));
    painter.restore();
}

// The preferred width leaves the bar 100, twice its minimum; the expanding policy lets it grow
// further.
QSize ReturnMeter::sizeHint() const { return minimumSizeFor(ratio_, look()) + QSize(50, 0); }

QSize ReturnMeter::minimumSizeHint() const { return minimumSizeFor(ratio_, look()); }

void ReturnMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), ratio_, look(), theme());
}

void ReturnMeter::refresh() { setAccessibleName(QString::fromStdString(returnSpokenText(ratio_))); }

}  // namespace zentor
