#pragma once

#include <QColor>
#include <QIcon>

#include <string>

namespace zentor::Symbols {

// A symbol that no packaged theme draws well, drawn here instead: "circle.lefthalf.filled"
// (a ring whose left half is filled). A null icon for any other name.
QIcon drawnIcon(const std::string& symbol);

// `source` in one colour, rendered only at the sizes asked for and each of them once: a
// sheet draws a symbol at one or two sizes, and rendering every size up front cost as much
// as drawing the window. Disabled, the symbol fades into its background as the theme's own do.
QIcon tintedIcon(const QIcon& source, const QColor& color);

}  // namespace zentor::Symbols
