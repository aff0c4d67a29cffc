#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zentor {

// The running system as os-release names it for people: PRETTY_NAME (for example "Debian
// GNU/Linux 12"), else NAME and VERSION_ID, else "Linux".
namespace SystemName {

// Reads /etc/os-release, else /usr/lib/os-release; a file that cannot be read or is not UTF-8
// counts as missing.
std::string current();

// From the text of an os-release file: KEY=value lines, values plain or quoted with " or '
// (backslash escapes inside double quotes), comments and blank lines ignored.
std::string fromOSRelease(std::string_view text);

// The system's name without its version, as texts that speak of "the system" use it: NAME (for
// example "Debian GNU/Linux"), else "Linux". `currentName` reads it as `current` does.
std::string currentName();
std::string nameFromOSRelease(std::string_view text);

}  // namespace SystemName

}  // namespace zentor
