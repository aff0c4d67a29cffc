#include "Zentor/look/AppLook.h"

#include <QGuiApplication>
#include <QPalette>

#include "Zentor/look/LookPainting.h"

namespace zentor {

namespace {

QColor rgb(int r, int g, int b, double opacity = 1.0) {
    QColor color(r, g, b);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

using LookPainting::withOpacity;

// The classic look is made of the system's named colours; the accent and the secondary
// text come from the application's palette, the verdict colours are the platform's fixed ones.
LookTheme classicTheme() {
    QColor accent(10, 122, 255);
    QColor secondary(128, 128, 128);
    if (qGuiApp != nullptr) {
        const QPalette palette = QGuiApplication::palette();
        accent = palette.color(QPalette::Highlight);
        secondary = palette.color(QPalette::PlaceholderText);
    }
    const QColor green(52, 199, 89);
    const QColor orange(255, 149, 0);
    const QColor red(255, 59, 48);
    const QColor gray(142, 142, 147);
    LookTheme t;
    t.accent = accent;
    t.accentSoft = withOpacity(accent, 0.12);
    t.text2 = secondary;
    t.text3 = withOpacity(secondary, 0.6);
    t.hairline = withOpacity(secondary, 0.2);
    t.track = withOpacity(secondary, 0.25);
    t.card = withOpacity(secondary, 0.08);
    t.cardBorder = withOpacity(secondary, 0.2);
    t.good = {green, green, withOpacity(green, 0.18)};
    t.warn = {orange, orange, withOpacity(orange, 0.18)};
    t.bad = {red, red, withOpacity(red, 0.18)};
    t.neutral = {gray, gray, withOpacity(gray, 0.18)};
    t.cardRadius = 8;
    t.capsuleControls = false;
    t.sidebarInk = Qt::transparent;
    t.sidebarHeader = secondary;
    t.sidebarSelection = accent;
    return t;
}

LookTheme calmTheme(ColorScheme scheme) {
    LookTheme t;
    if (scheme == ColorScheme::light) {
        t.accent = rgb(10, 108, 255);
        t.accentSoft = rgb(10, 108, 255, 0.1);
        t.text2 = rgb(110, 110, 115);
        t.text3 = rgb(161, 161, 166);
        t.hairline = rgb(233, 233, 238);
        t.track = rgb(236, 236, 240);
        t.card = rgb(246, 246, 248);
        t.cardBorder = rgb(233, 233, 238);
        t.good = {rgb(22, 132, 67), rgb(48, 184, 96), rgb(229, 246, 235)};
        t.warn = {rgb(164, 95, 0), rgb(245, 165, 36), rgb(253, 241, 220)};
        t.bad = {rgb(204, 47, 38), rgb(240, 85, 75), rgb(253, 236, 235)};
        t.sidebarHeader = rgb(134, 134, 139);
    } else {
        t.accent = rgb(61, 139, 255);
        t.accentSoft = rgb(61, 139, 255, 0.18);
        t.text2 = rgb(161, 161, 166);
        t.text3 = rgb(110, 110, 115);
        t.hairline = rgb(255, 255, 255, 0.09);
        t.track = rgb(51, 51, 54);
        t.card = rgb(39, 39, 42);
        t.cardBorder = rgb(255, 255, 255, 0.09);
        t.good = {rgb(63, 210, 127), rgb(48, 197, 108), rgb(48, 197, 108, 0.16)};
        t.warn = {rgb(255, 184, 77), rgb(245, 165, 36), rgb(245, 165, 36, 0.16)};
        t.bad = {rgb(255, 113, 103), rgb(240, 85, 75), rgb(240, 85, 75, 0.17)};
        t.sidebarHeader = rgb(152, 152, 157);
    }
    t.neutral = {t.text2, t.text3, t.track};
    t.cardRadius = 10;
    t.capsuleControls = false;
    t.sidebarInk = Qt::transparent;
    t.sidebarSelection = t.accent;
    return t;
}

LookTheme boldTheme(ColorScheme scheme) {
    LookTheme t;
    if (scheme == ColorScheme::light) {
        t.accent = rgb(91, 79, 233);
        t.accentSoft = rgb(91, 79, 233, 0.1);
        t.text2 = rgb(95, 98, 117);
        t.text3 = rgb(154, 157, 176);
        t.hairline = rgb(226, 228, 238);
        t.track = rgb(232, 234, 242);
        t.card = rgb(255, 255, 255);
        t.cardBorder = rgb(226, 228, 238);
        t.canvas = rgb(242, 243, 248);
        t.good = {rgb(10, 138, 95), rgb(18, 185, 129), rgb(220, 246, 236)};
        t.warn = {rgb(173, 91, 5), rgb(245, 158, 11), rgb(253, 239, 211)};
        t.bad = {rgb(210, 54, 60), rgb(239, 90, 95), rgb(253, 230, 231)};
        t.sidebarInk = rgb(21, 23, 43);
        t.sidebarHeader = rgb(133, 136, 170);
        t.sidebarSelection = rgb(91, 79, 233);
    } else {
        t.accent = rgb(138, 128, 255);
        t.accentSoft = rgb(138, 128, 255, 0.17);
        t.text2 = rgb(154, 157, 179);
        t.text3 = rgb(98, 101, 124);
        t.hairline = rgb(255, 255, 255, 0.08);
        t.track = rgb(37, 41, 57);
        t.card = rgb(23, 25, 35);
        t.cardBorder = rgb(255, 255, 255, 0.08);
        t.canvas = rgb(13, 14, 20);
        t.good = {rgb(61, 220, 151), rgb(34, 197, 139), rgb(34, 197, 139, 0.15)};
        t.warn = {rgb(251, 191, 36), rgb(245, 165, 36), rgb(245, 165, 36, 0.15)};
        t.bad = {rgb(255, 123, 123), rgb(240, 89, 94), rgb(240, 89, 94, 0.16)};
        t.sidebarInk = rgb(7, 8, 12);
        t.sidebarHeader = rgb(119, 122, 153);
        t.sidebarSelection = rgb(106, 95, 245);
    }
    t.neutral = {t.text2, t.text3, t.track};
    t.cardRadius = 14;
    t.capsuleControls = true;
    return t;
}

}  // namespace

ColorScheme colorSchemeOf(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

const VerdictTone& LookTheme::tone(VerdictKind kind) const {
    switch (kind) {
        case VerdictKind::behind: return bad;
        case VerdictKind::lowShare: return warn;
        case VerdictKind::leading: return good;
        case VerdictKind::noData: return neutral;
    }
    return neutral;
}

namespace AppLooks {

const std::vector<AppLook>& allCases() {
    static const std::vector<AppLook> cases{AppLook::classic, AppLook::calm, AppLook::bold};
    return cases;
}

std::string rawValue(AppLook look) {
    switch (look) {
        case AppLook::classic: return "classic";
        case AppLook::calm: return "calm";
        case AppLook::bold: return "bold";
    }
    return "classic";
}

std::optional<AppLook> fromRaw(std::string_view raw) {
    for (AppLook look : allCases()) {
        if (rawValue(look) == raw) return look;
    }
    return std::nullopt;
}

AppLook fromStored(std::string_view stored) { return stored == "bold" ? AppLook::bold : AppLook::calm; }

std::string storedChoice(const UserDefaults& defaults) {
    const std::optional<nlohmann::json> value = defaults.value(choiceKey);
    if (value && value->is_string()) return value->get<std::string>();
    return defaultChoice;
}

LookTheme theme(AppLook look, ColorScheme scheme) {
    switch (look) {
        case AppLook::classic: return classicTheme();
        case AppLook::calm: return calmTheme(scheme);
        case AppLook::bold: return boldTheme(scheme);
    }
    return classicTheme();
}

bool applyLookLaunchArgument(UserDefaults& defaults, const std::vector<std::string>& arguments) {
    const std::map<std::string, nlohmann::json> overrides = argumentOverrides(arguments);
    const auto found = overrides.find(launchArgument);
    if (found == overrides.end() || !found->second.is_string()) return false;
    const std::string value = found->second.get<std::string>();
    if (value != "calm" && value != "bold") return false;
    defaults.set(choiceKey, value);
    return true;
}

}  // namespace AppLooks

}  // namespace zentor
