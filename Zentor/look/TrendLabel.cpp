/*
 * Measures and draws a rank with its change beside it. The static sizeFor and paint take their
 * values as arguments, so they work without a widget; the widget hands them its stored rank and
 * trend. Both must keep the same font, order and spacing, since the fixed size comes from one and
 * the drawing from the other. The tooltip, spoken label and symbol property are set during
 * construction, from values that stay the same afterwards.
 */
#include "Zentor/look/TrendLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/TrendText.h"
#include "Zentor/look/ViewParts.h"

#include <cmath>

namespace zentor {

namespace {

constexpr double trendSpacing = 3;

QFont calloutFont() { return pixelFont(12); }

// The number beside the arrow; nothing beside the equals sign.
QString changeTitle(std::int64_t change) {
    if (change == 0) return {};
    // Unsigned arithmetic wraps where signed would overflow: -5 becomes 2^64 - 5, and 0 minus that
    // wraps back to 5. Negating the smallest 64-bit value as signed has no valid result.
    const std::uint64_t size = change < 0 ? 0 - static_cast<std::uint64_t>(change) : static_cast<std::uint64_t>(change);
    return QString::number(size);
}

}  // namespace

TrendLabel::TrendLabel(std::optional<std::int64_t> rank, std::optional<RankTrend> trend, QWidget* parent)
    : LookWidget(parent), rank_(rank), trend_(trend) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

std::string TrendLabel::symbol(const std::optional<RankTrend>& trend) {
    const std::optional<std::int64_t> change = trendChange(trend);
    if (!change) return {};
    if (*change > 0) return "arrow.up";
    if (*change < 0) return "arrow.down";
    return "equal";
}

QSize TrendLabel::sizeFor(std::optional<std::int64_t> rank, const std::optional<RankTrend>& trend) {
    const QFont font = calloutFont();
    const QFontMetricsF metrics(font);
    double width = metrics.horizontalAdvance(QString::fromStdString(rankNumberText(rank)));
    if (const auto change = trendChange(trend))
        width += trendSpacing + LookPainting::symbolTitleWidth(changeTitle(*change), font);
    // Rounded up so that no fraction of a pixel is lost, plus one spare: a width of 41.2 gives 42
    // + 1 = 43. The spare matches the extra unit paint gives the number's rectangle.
    return {static_cast<int>(std::ceil(width)) + 1, static_cast<int>(std::ceil(metrics.height()))};
}

void TrendLabel::paint(QPainter& painter, const QRect& rect, std::optional<std::int64_t> rank,
                       const std::optional<RankTrend>& trend, ColorScheme scheme) {
    // The platform's named colours: those of the classic look.
    const LookTheme classic = AppLooks::theme(AppLook::classic, scheme);
    const QFont font = calloutFont();
    const QFontMetricsF metrics(font);
    const QString number = QString::fromStdString(rankNumberText(rank));
    const double numberWidth = metrics.horizontalAdvance(number);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    // The number is drawn with whatever pen the painter already has, so the caller must set it
    // first; only the change gets its colour here.
    painter.drawText(QRectF(rect.left(), rect.top(), numberWidth + 1, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     number);
    if (const auto change = trendChange(trend)) {
        const QColor color = *change > 0 ? classic.good.text : *change < 0 ? classic.bad.text : classic.text2;
        // QRect's centre is a whole number, hence the added half: a rect with top 0 and height 15
        // reports 7, while its middle is at 7.5.
        LookPainting::drawSymbolTitle(painter,
                                      QPointF(rect.left() + numberWidth + trendSpacing, rect.center().y() + 0.5),
                                      symbol(trend), changeTitle(*change), font, color);
    }
    painter.restore();
}

QSize TrendLabel::sizeHint() const { return sizeFor(rank_, trend_); }

void TrendLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    paint(painter, rect(), rank_, trend_, colorSchemeOf(palette()));
}

void TrendLabel::refresh() {
    setToolTip(QString::fromStdString(trendHelp(trend_)));
    setAccessibleName(QString::fromStdString(rankSpokenLabel(rank_, trend_)));
    setProperty(Symbols::property, QString::fromStdString(symbol(trend_)));
}

}  // namespace zentor
