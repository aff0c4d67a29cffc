#include "Zentor/shell/WindowState.h"

#include <QGuiApplication>
#include <QScreen>

#include "ZentorCore/platform/UserDefaults.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zentor {

namespace {

// A whole number that fits an int, else nothing.
std::optional<int> intField(const nlohmann::json& record, const char* name) {
    const auto found = record.find(name);
    if (found == record.end() || !found->is_number_integer()) return std::nullopt;
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

bool boolField(const nlohmann::json& record, const char* name, bool otherwise) {
    const auto found = record.find(name);
    return found != record.end() && found->is_boolean() ? found->get<bool>() : otherwise;
}

// Whether start + length, the far edge, is an int as well: a QRect would wrap it otherwise.
bool edgeFits(int start, int length) {
    return static_cast<std::int64_t>(start) + length <= std::numeric_limits<int>::max();
}

// Moves [start, start + length) into [low, low + room): as far as needed, and to `low` when it
// is longer than the room.
int clampedStart(int start, int length, int low, int room) {
    if (length >= room) return low;
    return std::clamp(start, low, low + room - length);
}

}  // namespace

std::optional<WindowState> WindowState::load(const UserDefaults& defaults) {
    const std::optional<nlohmann::json> stored = defaults.value(defaultsKey);
    if (!stored || !stored->is_object()) return std::nullopt;
    const auto x = intField(*stored, "x");
    const auto y = intField(*stored, "y");
    const auto width = intField(*stored, "width");
    const auto height = intField(*stored, "height");
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
    if (!edgeFits(*x, *width) || !edgeFits(*y, *height)) return std::nullopt;
    WindowState state;
    state.geometry = QRect(*x, *y, *width, *height);
    state.maximized = boolField(*stored, "maximized", false);
    state.sidebarShown = boolField(*stored, "sidebarShown", true);
    if (const auto width = intField(*stored, "sidebarWidth"); width && *width > 0) state.sidebarWidth = *width;
    return state;
}

void WindowState::save(UserDefaults& defaults) const {
    defaults.set(defaultsKey, nlohmann::json{{"x", geometry.x()},
                                             {"y", geometry.y()},
                                             {"width", geometry.width()},
                                             {"height", geometry.height()},
                                             {"maximized", maximized},
                                             {"sidebarShown", sidebarShown},
                                             {"sidebarWidth", sidebarWidth}});
}

namespace WindowPlacement {

QRect fitted(const QRect& saved, const QList<QRect>& screens, const QSize& minimum) {
    if (screens.isEmpty()) return saved;
    const QRect* target = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect& screen : screens) {
        const QRect overlap = screen.intersected(saved);
        const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (area > bestOverlap) {
            bestOverlap = area;
            target = &screen;
        }
    }
    const bool screenGone = target == nullptr;
    if (screenGone) target = &screens.front();

    const QSize size(std::max(minimum.width(), std::min(saved.width(), target->width())),
                     std::max(minimum.height(), std::min(saved.height(), target->height())));
    if (screenGone) {
        QRect centred(QPoint(0, 0), size);
        centred.moveCenter(target->center());
        centred.moveTopLeft(QPoint(clampedStart(centred.x(), size.width(), target->x(), target->width()),
                                   clampedStart(centred.y(), size.height(), target->y(), target->height())));
        return centred;
    }
    return QRect(QPoint(clampedStart(saved.x(), size.width(), target->x(), target->width()),
                        clampedStart(saved.y(), size.height(), target->y(), target->height())),
                 size);
}

QSize firstSize(const QSize& preferred, const QRect& screen, const QSize& minimum) {
    // What desktops draw around a window, which is not known before it is shown: a title bar
    // and thin borders.
    constexpr int frameWidth = 16;
    constexpr int frameHeight = 48;
    return QSize(std::max(minimum.width(), std::min(preferred.width(), screen.width() - frameWidth)),
                 std::max(minimum.height(), std::min(preferred.height(), screen.height() - frameHeight)));
}

QList<QRect> currentScreens() {
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen()) areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) areas << screen->availableGeometry();
    }
    return areas;
}

}  // namespace WindowPlacement

}  // namespace zentor
