#pragma once

#include <QUrl>

#include "Zentor/foundation/AppKey.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

class AppModel;
class NameMask;

// One line of the sidebar, as the root model and the Hide Names switch make it. Only app
// rows carry a key and can be selected.
struct SidebarRow {
    enum class Kind { error, header, loading, failed, noAccess, noApps, app };

    Kind kind = Kind::header;
    std::string text;            // the line's text (already masked where names are)
    std::string detail;          // app rows: "3 running of 5 campaigns"
    std::string symbol;          // a symbol name, empty for none
    std::string help;            // hover help, empty for none
    std::int64_t accountId = 0;  // the section's account
    std::optional<AppKey> key;   // app rows only
    std::optional<QUrl> icon;    // app rows: the stored icon address
    bool dimmed = false;         // app names drawn secondary while names are hidden

    friend bool operator==(const SidebarRow&, const SidebarRow&) = default;
};

namespace Sidebar {

inline constexpr const char* loadingText = "Loading apps…";
inline constexpr const char* noAccessText = "No API access";
inline constexpr const char* noAccessHelp = "The API user has no role on this ad account, or it is a Basic account.";
inline constexpr const char* noAppsText = "No App Store campaigns";
inline constexpr const char* reloadTitle = "Reload accounts";

// The lines in order: the error line, then per account its header and its content.
std::vector<SidebarRow> rows(const AppModel& model, NameMask& mask);

// "2 running of 3 campaigns".
std::string countsText(std::int64_t running, std::int64_t campaigns);

// The centred progress shows only while nothing is listed yet and a load runs.
bool showsProgress(const AppModel& model);
// "Reload accounts" needs credentials and no load running.
bool reloadEnabled(const AppModel& model);

}  // namespace Sidebar

}  // namespace zentor
