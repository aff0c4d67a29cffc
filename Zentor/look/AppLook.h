#pragma once

#include <QColor>

#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/rank/RankModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPalette;
class QWidget;

namespace zentor {

// Light or dark, judged from the palette's window colour (Qt 6.4 has no colour-scheme API).
enum class ColorScheme { light, dark };
ColorScheme colorSchemeOf(const QPalette& palette);

// The three colours of one verdict kind: text and symbols, solid marks, pale backgrounds.
struct VerdictTone {
    QColor text;
    QColor fill;
    QColor soft;
    friend bool operator==(const VerdictTone&, const VerdictTone&) = default;
};

// The colours, card radius and capsule flag of one look in one colour scheme.
struct LookTheme {
    QColor accent;
    QColor accentSoft;
    QColor text2;
    QColor text3;
    QColor hairline;
    QColor track;
    QColor card;
    QColor cardBorder;
    std::optional<QColor> canvas;  // only the bold look paints the detail area
    VerdictTone good;
    VerdictTone warn;
    VerdictTone bad;
    VerdictTone neutral;
    double cardRadius = 8;
    bool capsuleControls = false;
    QColor sidebarInk;
    QColor sidebarHeader;
    QColor sidebarSelection;

    const VerdictTone& tone(VerdictKind kind) const;
    friend bool operator==(const LookTheme&, const LookTheme&) = default;
};

// The look of the windows. The user chooses calm or bold; classic is what a view sees when
// nothing chose a look for it.
enum class AppLook { classic, calm, bold };

namespace AppLooks {

inline constexpr const char* choiceKey = "zentorLookChoice";
inline constexpr const char* defaultChoice = "calm";
inline constexpr const char* launchArgument = "zentorLook";

const std::vector<AppLook>& allCases();
std::string rawValue(AppLook look);
// Exactly one of the three raw texts; nothing for any other text.
std::optional<AppLook> fromRaw(std::string_view raw);
// The stored choice as shown: exactly "bold" gives bold, every other text calm.
AppLook fromStored(std::string_view stored);
// The stored choice text ("calm" when nothing, or no text, is stored).
std::string storedChoice(const UserDefaults& defaults);

// A fresh theme of a look for a colour scheme; pure.
LookTheme theme(AppLook look, ColorScheme scheme);

// "-zentorLook calm" or "-zentorLook bold" on the command line is stored as the choice (and
// stays after this launch); any other value, "classic" included, is ignored. Returns whether
// something was stored.
bool applyLookLaunchArgument(UserDefaults& defaults, const std::vector<std::string>& arguments);

}  // namespace AppLooks

}  // namespace zentor
