#include "Zentor/bids/BidCellPainting.h"

#include <QFontMetrics>
#include <QPainter>

#include "Zentor/bids/BidPreviewModel.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/FittedList.h"
#include "Zentor/look/widgets/WrappedText.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

constexpr double cellChangeSize = 11.5;
constexpr int cellChangeSkipLines = 3;
const char* const cellRecentSymbol = "clock.arrow.circlepath";
const char* const cellArrowSymbol = "arrow.right";

int cellNoteSymbolSize(double size) { return std::max(1, static_cast<int>(size - 1.5)); }

// A rectangle of `size` at the leading edge of `rect`, vertically centred.
QRectF cellLeading(const QRect& rect, QSizeF size) {
    return {QPointF(rect.left(), rect.top() + (rect.height() - size.height()) / 2.0), size};
}

}  // namespace

ChangeCellLook ChangeCellLook::make(const BidChangeDisplay& change, bool themed, const QColor& secondary) {
    ChangeCellLook shown;
    shown.text = themed ? change.pillText : change.text;
    shown.direction = change.direction;
    shown.pill = themed && change.direction.has_value();
    shown.plainColor = secondary;
    if (change.direction == BidDirection::raised) shown.plainColor = PlainColors::green();
    if (change.direction == BidDirection::lowered) shown.plainColor = PlainColors::orange();
    return shown;
}

TextMeasures::Key TextMeasures::keyOf(const QString& text, const QFont& font, int width, int lines) {
    return {text,          font.family(), font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 100),
            font.weight(), width,         lines};
}

int TextMeasures::keep(QHash<Key, int>& kept, Key key, int value) {
    // Kept for the texts of a few previews; a long session's worth is let go at once.
    if (kept.size() > 20000) kept.clear();
    kept.insert(std::move(key), value);
    return value;
}

int TextMeasures::advance(const QString& text, const QFont& font) {
    Key key = keyOf(text, font);
    auto found = advances_.constFind(key);
    if (found != advances_.constEnd()) return *found;
    return keep(advances_, std::move(key), BidCellPainting::textWidth(font, text));
}

int TextMeasures::height(const QString& text, const QFont& font, int width, int maxLines) {
    if (!text.contains(QLatin1Char('\n')) && advance(text, font) <= width) return QFontMetrics(font).height();
    Key key = keyOf(text, font, width, maxLines);
    auto found = heights_.constFind(key);
    if (found != heights_.constEnd()) return *found;
    return keep(heights_, std::move(key), wrapText(text, font, width, maxLines).height);
}

namespace BidCellPainting {

int textWidth(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

QColor ink(PreviewInk which, const PreviewStyle& inks) {
    switch (which) {
        case PreviewInk::primary: return inks.text;
        case PreviewInk::warn: return inks.warn;
        case PreviewInk::bad: return inks.bad;
        case PreviewInk::secondary: break;
    }
    return inks.secondary;
}

QString shownText(const PreviewCell& cell, const QFont& font, int width) {
    if (!cell.wholeCodes) return cell.text;
    return fittedList(cell.text.split(QStringLiteral(", "), Qt::SkipEmptyParts), QStringLiteral(", "),
                      QFontMetrics(font), width);
}

void paintLines(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& color,
                int maxLines) {
    painter.setFont(font);
    painter.setPen(color);
    const bool oneLine = BidCellPainting::textWidth(font, text) <= rect.width() && !text.contains(QLatin1Char('\n'));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop,
                     oneLine ? text : wrapText(text, font, rect.width(), maxLines).shown());
}

int changeHeight(const BidChangeDisplay& change, bool themed, int width, TextMeasures& measures) {
    if (themed && change.skipped)
        return measures.height(change.text, pixelFont(cellChangeSize), width, cellChangeSkipLines);
    const QFontMetrics metrics(pixelFont(cellChangeSize, change.direction && themed ? QFont::DemiBold : QFont::Normal));
    return metrics.height() + (change.direction && themed ? 4 : 0);
}

void paintChange(QPainter& painter, const QRect& rect, const BidChangeDisplay& change, const PreviewStyle& inks) {
    const ChangeCellLook shown = ChangeCellLook::make(change, inks.themed, inks.secondary);
    painter.save();
    if (!inks.themed) {
        // The table's own font, a smaller one for a skip reason.
        const QFont font = change.skipped ? pixelFont(11) : painter.font();
        painter.setFont(font);
        painter.setPen(shown.plainColor);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, shown.text);
    } else if (change.skipped) {
        const QFont font = pixelFont(cellChangeSize);
        const WrappedText wrapped = wrapText(shown.text, font, rect.width(), cellChangeSkipLines);
        const QRectF box = cellLeading(rect, QSizeF(rect.width(), wrapped.height));
        painter.setFont(font);
        painter.setPen(inks.theme.text2);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, wrapped.shown());
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = pixelFont(cellChangeSize, shown.pill ? QFont::DemiBold : QFont::Normal);
        const QFontMetrics metrics(font);
        const int padding = shown.pill ? 8 : 0;
        const QRectF box = cellLeading(
            rect, QSizeF(metrics.horizontalAdvance(shown.text) + 2 * padding, metrics.height() + (shown.pill ? 4 : 0)));
        QColor ink = inks.theme.text2;
        if (shown.pill) {
            const VerdictTone& tone = directionTone(inks.theme, *shown.direction);
            LookPainting::fillCapsule(painter, box, tone.soft);
            ink = tone.text;
        }
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(box, Qt::AlignCenter, shown.text);
    }
    painter.restore();
}

QSize capSize(const QString& cap, double size) {
    if (cap.isEmpty()) return {0, 0};
    const QFontMetrics metrics(pixelFont(size, QFont::Medium));
    return {metrics.horizontalAdvance(cap) + 14, metrics.height() + 4};
}

void paintCap(QPainter& painter, const QRect& rect, const QString& cap, bool atCeiling, const PreviewStyle& inks,
              bool centred) {
    const double size = inks.capTagSize;
    if (cap.isEmpty()) return;
    QColor fill;
    QColor ink;
    if (inks.themed) {
        const VerdictTone& tone = atCeiling ? inks.theme.warn : inks.theme.neutral;
        fill = tone.soft;
        ink = tone.text;
    } else {
        fill = LookPainting::withOpacity(atCeiling ? PlainColors::orange() : QColor(Qt::gray), 0.18);
        ink = atCeiling ? PlainColors::orange() : inks.secondary;
    }
    QRectF box = cellLeading(rect, QSizeF(capSize(cap, size)));
    if (centred) box.moveCenter(QRectF(rect).center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    LookPainting::fillCapsule(painter, box, fill);
    painter.setFont(pixelFont(size, QFont::Medium));
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, cap);
    painter.restore();
}

int amountsHeight() {
    return std::max({QFontMetrics(pixelFont(12.5)).height(), QFontMetrics(pixelFont(13.5, QFont::Bold)).height(), 9});
}

QFont amountsNewFont(const BidAmountsDisplay& amounts) {
    return pixelFont(13.5, amounts.hasNew ? QFont::Bold : QFont::Normal);
}

QColor amountsNewColor(const BidAmountsDisplay& amounts, const PreviewStyle& inks) {
    return amounts.hasNew ? inks.text : inks.theme.text2;
}

void paintAmounts(QPainter& painter, const QRect& rect, const BidAmountsDisplay& amounts, const PreviewStyle& inks) {
    painter.save();
    const QFont oldFont = pixelFont(12.5);
    const QFont newFont = amountsNewFont(amounts);
    int x = rect.left();
    const int oldWidth = BidCellPainting::textWidth(oldFont, amounts.oldBid);
    painter.setFont(oldFont);
    painter.setPen(inks.theme.text2);
    painter.drawText(QRect(x, rect.top(), oldWidth, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, amounts.oldBid);
    x += oldWidth + 5;
    Symbols::paint(painter, cellArrowSymbol, cellLeading(QRect(x, rect.top(), 9, rect.height()), QSizeF(9, 9)),
                   inks.theme.text3);
    x += 9 + 5;
    painter.setFont(newFont);
    painter.setPen(amountsNewColor(amounts, inks));
    painter.drawText(QRect(x, rect.top(), std::max(0, rect.right() + 1 - x), rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, amounts.newBid);
    painter.restore();
}

int recentNoteHeight(const QString& note, int lines, double size, int width, TextMeasures& measures) {
    const int symbol = cellNoteSymbolSize(size);
    return std::max(symbol, measures.height(note, pixelFont(size), width - symbol - 4, lines));
}

int recentNoteWidth(const QString& note, double size) {
    return cellNoteSymbolSize(size) + 4 + BidCellPainting::textWidth(pixelFont(size), note);
}

void paintRecentNote(QPainter& painter, const QRect& rect, const QString& note, int lines, double size,
                     const QColor& color) {
    const int symbol = cellNoteSymbolSize(size);
    const QFont font = pixelFont(size);
    // The clock sits on the first line.
    const int symbolTop = rect.top() + std::max(0, (QFontMetrics(font).height() - symbol) / 2);
    painter.save();
    Symbols::paint(painter, cellRecentSymbol, QRectF(rect.left(), symbolTop, symbol, symbol), color);
    paintLines(painter, rect.adjusted(symbol + 4, 0, 0, 0), note, font, color, lines);
    painter.restore();
}

}  // namespace BidCellPainting

}  // namespace zentor
