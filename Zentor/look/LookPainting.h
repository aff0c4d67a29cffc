#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <string>

class QPainter;
class QStyleOptionViewItem;

namespace zentor {

// Small drawing steps the look components share.
namespace LookPainting {

QColor withOpacity(QColor color, double factor);

// A rounded rectangle whose radius is half its height.
void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& color);

// A symbol followed by a title, as a label with icon and title shows them: the symbol as
// tall as the font's pixel size, then the title. `width` tells how wide it draws.
double symbolTitleWidth(const QString& title, const QFont& font);
void drawSymbolTitle(QPainter& painter, const QPointF& leftCentre, const std::string& symbol, const QString& title,
                     const QFont& font, const QColor& color);

// An item view cell's background (selection and focus as the style draws them) without its
// text or icon, for delegates that paint the content themselves. `option` is the delegate's
// option after initStyleOption.
void drawItemBackground(QPainter& painter, QStyleOptionViewItem option);

// The pixel height a symbol is drawn at in a font.
double symbolSize(const QFont& font);

}  // namespace LookPainting

}  // namespace zentor
