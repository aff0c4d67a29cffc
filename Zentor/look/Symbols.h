#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QLabel;
class QPainter;
class QRectF;

namespace zentor {

// The symbols the screens name, drawn with icons of the packaged Adwaita theme. Each widget
// that shows one keeps the symbol's name in its "symbolName" property.
namespace Symbols {

inline constexpr const char* property = "symbolName";

// The theme icon standing for a symbol name; the name itself when none is mapped.
QString iconName(const std::string& symbol);
// Every symbol the screens name that is mapped to a theme icon or drawn here.
std::vector<std::string> knownSymbols();
QIcon icon(const std::string& symbol);
// The symbol drawn in one colour. The theme's symbolic icons come in a fixed grey that
// vanishes on dark backgrounds; views that know their background choose the colour.
// Made once per symbol and colour; main thread only.
QIcon tinted(const std::string& symbol, const QColor& color);
// Draws the symbol in one colour into `rect`, for views and delegates that paint.
void paint(QPainter& painter, const std::string& symbol, const QRectF& rect, const QColor& color);

// Puts the symbol on a widget and records its name. Without a colour the symbol is drawn in
// the widget's text colour (its foreground role) and follows the widget's palette.
void apply(QLabel* label, const std::string& symbol, int size);
void apply(QLabel* label, const std::string& symbol, int size, const QColor& color);
void apply(QAbstractButton* button, const std::string& symbol);
void apply(QAbstractButton* button, const std::string& symbol, const QColor& color);
void apply(QAction* action, const std::string& symbol);

}  // namespace Symbols

}  // namespace zentor
