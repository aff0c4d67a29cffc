#pragma once

#include <filesystem>
#include <string>

namespace zentor {

// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path homeDirectory();

// $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path configHome();

// Application Support: $XDG_DATA_HOME, else ~/.local/share, then the bundle identifier.
std::filesystem::path applicationSupportFolder(const std::string& bundleId);

// Files that may be thrown away: $XDG_CACHE_HOME, else ~/.cache, then the bundle identifier.
std::filesystem::path cachesFolder(const std::string& bundleId);

// Diagnostic reports: $XDG_STATE_HOME, else ~/.local/state, then the bundle identifier and
// "DiagnosticReports".
std::filesystem::path diagnosticReportsFolder(const std::string& bundleId);

}  // namespace zentor
