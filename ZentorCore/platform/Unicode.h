#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// Text a person reads is counted in user-perceived characters (grapheme clusters), cased with
// the Unicode default mappings (no locale), split at the Unicode White_Space property, and
// compared in composed form so that canonically equivalent texts are equal. Pure ASCII text
// takes a fast path with the same results.

bool isValidUTF8(std::string_view text);

bool isAsciiText(std::string_view text);

std::size_t graphemeCount(std::string_view utf8);

// The first `count` grapheme clusters of valid UTF-8 text (all of it when shorter).
std::string graphemePrefix(std::string_view utf8, std::size_t count);

std::string unicodeLowercased(std::string_view text);
std::string unicodeUppercased(std::string_view text);

// Whether the texts are equal once upper-cased; two ASCII texts are compared without copies.
bool equalUppercased(std::string_view a, std::string_view b);

// The pieces between runs of Unicode white space (line breaks, no-break and other spaces
// included); empty pieces are dropped.
std::vector<std::string_view> splitAtUnicodeWhitespace(std::string_view text);

// Canonically composed (NFC); ASCII is returned as is.
std::string composedText(std::string_view text);

// The comparison form of text: lower-cased, then composed. ASCII is lower-cased in place.
std::string composedLowercased(std::string text);

}  // namespace zentor
