#pragma once

#include <string>
#include <string_view>

namespace zentor {

// ASCII-only helpers for protocol text (header names, codes). Text a person reads goes
// through the ICU helpers instead.
std::string asciiLowercased(std::string_view text);
std::string asciiUppercased(std::string_view text);
std::string_view trimmedAsciiWhitespace(std::string_view text);

}  // namespace zentor
