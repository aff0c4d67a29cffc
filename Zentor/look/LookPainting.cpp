/*
 * Stateless painting helpers built around one symbol size taken from the font. Measuring and
 * drawing a symbol with its title share that size and the same gap, so a change to either must be
 * made for both.
 */
#include "Zentor/look/LookPainting.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "Zentor/look/Symbols.h"

namespace zentor::LookPainting {

namespace {

constexpr double symbolGap = 2;

}  // namespace

void drawItemBackground(QPainter& painter, QStyleOptionViewItem option) {
    // The option is a copy, so clearing its content leaves the caller's own intact for painting
    // afterwards.
    option.text.clear();
    option.icon = {};
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, &painter, widget);
}

QColor withOpacity(QColor color, double factor) {
    color.setAlphaF(static_cast<float>(color.alphaF() * factor));
    return color;
}

void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& color) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    // Half the shorter side, so a rectangle 4 wide and 10 high gets a radius of 2.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

// Qt gives a pixel size of -1 for a font set in points; its ascent stands in then.
double symbolSize(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font).ascent(); }

// With a 13-pixel font and a title 40 wide this gives 13 + 2 + 40 = 55; without a title, just 13.
double symbolTitleWidth(const QString& title, const QFont& font) {
    const double text = title.isEmpty() ? 0 : symbolGap + QFontMetricsF(font).horizontalAdvance(title);
    return symbolSize(font) + text;
}

void drawSymbolTitle(QPainter& painter, const QPointF& leftCentre, const std::string& symbol, const QString& title,
                     const QFont& font, const QColor& color) {
    const double side = symbolSize(font);
    Symbols::paint(painter, symbol, QRectF(leftCentre.x(), leftCentre.y() - side / 2, side, side), color);
    if (title.isEmpty()) return;
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const QRectF textRect(leftCentre.x() + side + symbolGap, leftCentre.y() - metrics.height() / 2,
                          metrics.horizontalAdvance(title) + 1, metrics.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.restore();
}

}  // namespace zentor::LookPainting
