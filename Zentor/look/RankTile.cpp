/*
 * Draws a rank number in a fixed-size tile and marks a change of rank with a badge at the corner.
 * The drawing is a static function that gets everything through its arguments, so it can be used
 * without a widget; the widget stores a RankDisplay and passes it on in paintEvent(). A new
 * display is stored before refresh() runs, because refresh() derives the tool tip, the accessible
 * name and the symbol property from the stored one. badgeSymbol() decides both the painted badge
 * and that property, which keeps them in step.
 */
#include "Zentor/look/RankTile.h"

#include <QPainter>
#include <QPainterPath>

#include "Zentor/look/Symbols.h"
#include "Zentor/look/TrendText.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

namespace {

constexpr double tileRadius = 10;
constexpr double badgeSymbolSide = 8;
constexpr double badgeRing = 1.5;

}  // namespace

RankTile::RankTile(RankDisplay display, QWidget* parent) : LookWidget(parent), display_(std::move(display)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void RankTile::setDisplay(RankDisplay display) {
    display_ = std::move(display);
    // No updateGeometry() is needed: size() is built from constants, so a new display cannot
    // change the size hint.
    refresh();
    update();
}

std::string RankTile::badgeSymbol(const std::optional<RankTrend>& trend) {
    const std::optional<std::int64_t> change = trendChange(trend);
    // An unchanged rank gets no badge, just like a trend that yields no change.
    if (!change || *change == 0) return {};
    return *change > 0 ? "arrow.up" : "arrow.down";
}

QSize RankTile::size() { return {tileSide + badgeOverhang, tileSide + badgeOverhang}; }

void RankTile::paint(QPainter& painter, const QRect& rect, const RankDisplay& display, const LookTheme& theme) {
    const VerdictTone& tone = theme.tone(display.kind);
    const bool leading = display.kind == VerdictKind::leading;
    const QRectF tile(rect.left(), rect.top(), tileSide, tileSide);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(tile, tileRadius, tileRadius);
    painter.fillPath(path, leading ? tone.fill : tone.soft);
    painter.setFont(pixelFont(15, QFont::Black));
    painter.setPen(leading ? QColor(Qt::white) : tone.text);
    painter.drawText(tile, Qt::AlignCenter, QString::fromStdString(rankNumberText(display.rank)));

    const std::string symbol = badgeSymbol(display.trend);
    if (!symbol.empty()) {
        const bool up = symbol == "arrow.up";
        // With the tile at 0, the badge runs from 38 - 16 + 5 = 27 to 43 on both axes, which is
        // exactly the side that size() reports.
        const QRectF badge(tile.right() - badgeSide + badgeOverhang, tile.bottom() - badgeSide + badgeOverhang,
                           badgeSide, badgeSide);
        // The pen still has the number's colour and would outline the disc.
        painter.setPen(Qt::NoPen);
        painter.setBrush(up ? theme.good.fill : theme.bad.fill);
        painter.drawEllipse(badge);
        // The ring in the card's colour lies inside the circle's edge, so the badge looks cut
        // out of the card behind it.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme.card, badgeRing));
        // A pen is centred on its path, so moving the path in by half the pen's width, 0.75, puts
        // the ring's outer edge on the disc's edge.
        painter.drawEllipse(badge.adjusted(badgeRing / 2, badgeRing / 2, -badgeRing / 2, -badgeRing / 2));
        const QPointF centre = badge.center();
        Symbols::paint(painter, symbol,
                       QRectF(centre.x() - badgeSymbolSide / 2, centre.y() - badgeSymbolSide / 2, badgeSymbolSide,
                              badgeSymbolSide),
                       Qt::white);
    }
    painter.restore();
}

QSize RankTile::sizeHint() const { return size(); }

void RankTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), display_, theme());
}

void RankTile::refresh() {
    setToolTip(QString::fromStdString(trendHelp(display_.trend)));
    setAccessibleName(QString::fromStdString(rankSpokenLabel(display_.rank, display_.trend)));
    setProperty(Symbols::property, QString::fromStdString(badgeSymbol(display_.trend)));
}

}  // namespace zentor
