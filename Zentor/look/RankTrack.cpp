/*
 * Lays out and paints a rank as a number, a row of segments and a trend marker, from left to
 * right. The static functions do the work and the widget supplies its stored display, theme and
 * font. sizeFor() and paint() must agree on the layout: both add up the same width constants, and
 * paint() takes its height from sizeFor(). The marker exists only when trendChange() gives a
 * change, so the width depends on the trend. After a new display is stored, refresh() brings the
 * texts and the symbol property in line with it.
 */
#include "Zentor/look/RankTrack.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/TrendText.h"
#include "Zentor/look/ViewParts.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

constexpr double trackSpacing = 6;
constexpr double trackNumberWidth = 26;
constexpr int segmentCount = 5;
constexpr double segmentWidth = 11;
constexpr double segmentHeight = 8;
constexpr double segmentSpacing = 2;
constexpr double segmentRadius = 2;
// Five segments and the four gaps between them: 5 * 11 + 4 * 2 = 63.
constexpr double segmentsWidth = segmentCount * segmentWidth + (segmentCount - 1) * segmentSpacing;

QFont trackNumberFont() { return pixelFont(15, QFont::Bold); }

// The size of the change without its sign, since the arrow already shows the direction. No change
// gives an empty title, which leaves the "equal" symbol to stand alone.
QString markerTitle(std::int64_t change) {
    if (change == 0) return {};
    // The negation is done in unsigned arithmetic because the smallest 64-bit value has no
    // positive counterpart and negating it as signed would overflow. For -3, 0 - (2^64 - 3) wraps
    // round to 3.
    const std::uint64_t size = change < 0 ? 0 - static_cast<std::uint64_t>(change) : static_cast<std::uint64_t>(change);
    return QString::number(size);
}

}  // namespace

RankTrack::RankTrack(RankDisplay display, QWidget* parent) : LookWidget(parent), display_(std::move(display)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void RankTrack::setDisplay(RankDisplay display) {
    display_ = std::move(display);
    refresh();
    // The marker may have appeared, gone or changed its width, so the layout has to ask for the
    // size hint again.
    updateGeometry();
    update();
}

std::optional<int> RankTrack::litSegment(std::optional<std::int64_t> rank) {
    if (!rank) return std::nullopt;
    // Clamping before the cast keeps large ranks within int: 3 stays 3, 12 becomes 5, and anything
    // below 1 becomes 1.
    return static_cast<int>(std::clamp<std::int64_t>(*rank, 1, segmentCount));
}

std::string RankTrack::markerSymbol(const std::optional<RankTrend>& trend) {
    const std::optional<std::int64_t> change = trendChange(trend);
    if (!change) return {};
    // Unlike a missing change, a change of zero has a symbol of its own, so the marker is still
    // drawn.
    return *change > 0 ? "arrow.up" : *change < 0 ? "arrow.down" : "equal";
}

QRectF RankTrack::segmentRect(int i, double height) {
    // Counting starts at 1: segment 1 begins at 26 + 6 = 32 and segment 3 at 32 + 2 * 13 = 58.
    const double left = trackNumberWidth + trackSpacing + (i - 1) * (segmentWidth + segmentSpacing);
    return {left, (height - segmentHeight) / 2, segmentWidth, segmentHeight};
}

QSize RankTrack::sizeFor(const RankDisplay& display, const QFont& markerFont) {
    // Without a marker the width is 26 + 6 + 63 = 95. The marker adds another gap and its own
    // width, measured in the same font it is drawn with.
    double width = trackNumberWidth + trackSpacing + segmentsWidth;
    double height = std::max(QFontMetricsF(trackNumberFont()).height(), segmentHeight);
    if (const auto change = trendChange(display.trend)) {
        width += trackSpacing + LookPainting::symbolTitleWidth(markerTitle(*change), markerFont);
        height = std::max(height, QFontMetricsF(markerFont).height());
    }
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void RankTrack::paint(QPainter& painter, const QRect& rect, const RankDisplay& display, const LookTheme& theme,
                      const QFont& markerFont, const std::optional<QColor>& textColor) {
    const VerdictTone& tone = theme.tone(display.kind);
    // The content height, not the height of `rect`: the track is centred in a taller row, and the
    // number, segments and marker share this one centre line.
    const double height = sizeFor(display, markerFont).height();
    const double top = rect.top() + (rect.height() - height) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setFont(trackNumberFont());
    painter.setPen(textColor.value_or(tone.text));
    painter.drawText(QRectF(rect.left(), top, trackNumberWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(rankNumberText(display.rank)));

    const std::optional<int> lit = litSegment(display.rank);
    for (int i = 1; i <= segmentCount; ++i) {
        QPainterPath path;
        path.addRoundedRect(segmentRect(i, height).translated(rect.left(), top), segmentRadius, segmentRadius);
        // An empty `lit` equals no `i`, so without a rank all the segments keep the track's
        // colour.
        painter.fillPath(path, lit == i ? tone.fill : theme.track);
    }

    if (const auto change = trendChange(display.trend)) {
        // A given text colour overrides the good and bad colours too; the direction is then told
        // by the symbol alone.
        const QColor color = textColor     ? *textColor
                             : *change > 0 ? theme.good.text
                             : *change < 0 ? theme.bad.text
                                           : theme.text2;
        const double left = rect.left() + trackNumberWidth + trackSpacing + segmentsWidth + trackSpacing;
        LookPainting::drawSymbolTitle(painter, QPointF(left, top + height / 2), markerSymbol(display.trend),
                                      markerTitle(*change), markerFont, color);
    }
    painter.restore();
}

QSize RankTrack::sizeHint() const { return sizeFor(display_, font()); }

void RankTrack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), display_, theme(), font());
}

void RankTrack::refresh() {
    setToolTip(QString::fromStdString(trendHelp(display_.trend)));
    setAccessibleName(QString::fromStdString(rankSpokenLabel(display_.rank, display_.trend)));
    setProperty(Symbols::property, QString::fromStdString(markerSymbol(display_.trend)));
}

}  // namespace zentor
