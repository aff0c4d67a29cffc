/*
 * Works out per-user folders from environment variables, with fallbacks under the home folder.
 * Each call reads the environment again and only builds a path; nothing is created or checked on
 * disk.
 */
#include "ZentorCore/platform/Folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace zentor {

namespace {

std::filesystem::path fromEnvironment(const char* name, const std::filesystem::path& fallback) {
    const char* value = std::getenv(name);
    // Relative values are invalid for the XDG variables and are ignored.
    if (value != nullptr && value[0] == '/') return value;
    // Unset and empty variables end here too: the first character of an empty value is its
    // terminator, not '/'.
    return fallback;
}

}  // namespace

std::filesystem::path homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

std::filesystem::path configHome() { return fromEnvironment("XDG_CONFIG_HOME", homeDirectory() / ".config"); }

std::filesystem::path applicationSupportFolder(const std::string& bundleId) {
    // The bundle identifier must be relative: operator/ drops the base folder when its right side
    // is an absolute path.
    return fromEnvironment("XDG_DATA_HOME", homeDirectory() / ".local" / "share") / bundleId;
}

std::filesystem::path cachesFolder(const std::string& bundleId) {
    return fromEnvironment("XDG_CACHE_HOME", homeDirectory() / ".cache") / bundleId;
}

std::filesystem::path diagnosticReportsFolder(const std::string& bundleId) {
    return fromEnvironment("XDG_STATE_HOME", homeDirectory() / ".local" / "state") / bundleId / "DiagnosticReports";
}

}  // namespace zentor
