#pragma once

#include <string>
#include <string_view>

namespace zentor {

// ASCII-only helpers for protocol text (header names, codes). Text a person reads goes
// through the ICU helpers instead.
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string asciiLowercased(std::string_view text);
std::string asciiUppercased(std::string_view text);
std::string_view trimmedAsciiWhitespace(std::string_view text);
// One or more of "0" to "9" and nothing else: ids that become file names, codes, ports.
bool isAsciiDigits(std::string_view text);

}  // namespace zentor
