/*
 * Picks the sidebar's colours in one of two ways: the bold look takes them from its own theme, and
 * the others take them from the window's palette and adjust some for contrast. In the second way
 * the order of assignments matters, because a colour must be set before another is measured
 * against it.
 */
#include "Zentor/look/SidebarColors.h"

#include <QPalette>

#include "Zentor/look/Contrast.h"

namespace zentor::Sidebar {

SidebarColors colors(AppLook look, const QPalette& window) {
    SidebarColors c;
    if (look == AppLook::bold) {
        // The ink follows the window's scheme; what is drawn on it is the dark scheme's.
        const LookTheme theme = AppLooks::theme(AppLook::bold, colorSchemeOf(window));
        const LookTheme dark = AppLooks::theme(AppLook::bold, ColorScheme::dark);
        c.background = theme.sidebarInk;
        c.barBackground = theme.sidebarInk;
        c.text = QColor(235, 235, 245);
        c.secondary = dark.text2;
        c.header = theme.sidebarHeader;
        c.symbol = c.text;
        c.selection = theme.sidebarSelection;
        c.selectedText = QColor(Qt::white);
        return c;
    }
    c.background = window.color(QPalette::Base);
    c.barBackground = window.color(QPalette::Window);
    c.text = window.color(QPalette::Text);
    c.secondary =
        withContrast(composited(window.color(QPalette::PlaceholderText), c.background), c.background, textContrast);
    c.header = c.secondary;
    c.symbol = withContrast(window.color(QPalette::WindowText), c.barBackground, symbolContrast);
    c.selectedText = window.color(QPalette::HighlightedText);
    // Here the background gives way: the highlighted text keeps the system's colour and the
    // selection behind it is adjusted.
    c.selection = withContrast(window.color(QPalette::Highlight), c.selectedText, textContrast);
    return c;
}

}  // namespace zentor::Sidebar
