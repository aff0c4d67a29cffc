#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// Text rules of the rank check: Unicode default case mappings without a locale, the Unicode
// White_Space property, and composed form so canonically equivalent texts compare equal.
// Pure ASCII text takes a fast path with the same results.

bool isAsciiText(std::string_view text);

std::string unicodeLowercased(std::string_view text);
std::string unicodeUppercased(std::string_view text);

// The pieces between runs of Unicode white space (line breaks, no-break and other spaces
// included); empty pieces are dropped.
std::vector<std::string_view> splitAtUnicodeWhitespace(std::string_view text);

// Canonically composed (NFC); ASCII is returned as is.
std::string composedText(std::string_view text);

}  // namespace zentor
