#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

namespace zentor {

class UserDefaults;

// How the main window stood when it last closed: its place and size (the normal geometry,
// also while maximised), whether it was maximised, and the sidebar. Kept in the settings
// file, so that the next launch opens the window as it was left.
struct WindowState {
    static constexpr const char* defaultsKey = "mainWindow.v1";

    QRect geometry;
    bool maximized = false;
    bool sidebarShown = true;
    int sidebarWidth = 260;

    bool operator==(const WindowState&) const = default;

    // Nothing when nothing is stored or what is stored is not a usable record.
    static std::optional<WindowState> load(const UserDefaults& defaults);
    void save(UserDefaults& defaults) const;
};

namespace WindowPlacement {

// `saved` moved and shrunk as needed to lie on one of `screens` (their available areas, the
// primary first). It stays on the screen it overlaps most; a window whose screen is gone
// (it overlaps none) goes to the middle of the primary screen. Never smaller than `minimum`,
// even where a screen is. No screens: `saved` as it is.
QRect fitted(const QRect& saved, const QList<QRect>& screens, const QSize& minimum);

// The size a window that has no saved geometry opens at: `preferred`, made smaller where
// `screen` (an available area) has no room for it once the window manager's title bar and
// borders are around it; never smaller than `minimum`.
QSize firstSize(const QSize& preferred, const QRect& screen, const QSize& minimum);

// The available areas of the screens there are now, the primary first.
QList<QRect> currentScreens();

}  // namespace WindowPlacement

}  // namespace zentor
