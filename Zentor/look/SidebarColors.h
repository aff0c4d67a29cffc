#pragma once

#include <QColor>

#include "Zentor/look/AppLook.h"

class QPalette;

namespace zentor {

// The colours the sidebar draws with in one look, for a window palette. The bold look paints
// its own ink and draws on it as a dark scheme does; the other looks draw on the system's
// colours, made readable where the system's own secondary and selection colours are not.
struct SidebarColors {
    QColor background;     // behind the rows
    QColor barBackground;  // behind the reload button
    QColor text;           // app names
    QColor secondary;      // counts, state lines and their symbols, names while hidden
    QColor header;         // account headers
    QColor symbol;         // the reload button's symbol
    QColor selection;      // behind the selected app
    QColor selectedText;   // the selected app's name and counts

    friend bool operator==(const SidebarColors&, const SidebarColors&) = default;
};

namespace Sidebar {

// Text on the sidebar stands out from what is behind it by at least this ratio, symbols by
// at least `symbolContrast`.
inline constexpr double textContrast = 4.5;
inline constexpr double symbolContrast = 3.0;

SidebarColors colors(AppLook look, const QPalette& window);

}  // namespace Sidebar

}  // namespace zentor
