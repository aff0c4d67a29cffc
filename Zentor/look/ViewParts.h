#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <string>

class QLabel;
class QScrollArea;
class QWidget;

namespace zentor {

// A font of the given size in pixels (sizes of the screens are given in points and drawn as
// the same number of pixels), rounded to a whole pixel.
QFont pixelFont(double size, QFont::Weight weight = QFont::Normal);

// A label for text that may come from outside (names, API messages): never read as markup.
QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);
QLabel* plainLabel(const std::string& text, QWidget* parent = nullptr);

// A frameless scroll area for a form or a sheet's content: it scrolls vertically only, with
// its bar always shown, and sizes its widget to its width.
QScrollArea* verticalScrollArea(QWidget* parent = nullptr);
// Sets a label's text colour through its palette.
void setTextColor(QWidget* widget, const QColor& color);

// The application's display name: the bundle's display name, else "App".
std::string appDisplayName();

}  // namespace zentor
