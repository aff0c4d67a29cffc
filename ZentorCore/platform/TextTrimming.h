#pragma once

#include <string_view>

namespace zentor {

// Trims spaces, tabs and other Unicode space separators; line breaks stay.
std::string_view trimmedHorizontalSpace(std::string_view text);

// Trims white space and line breaks (U+000A to U+000D, U+0085, U+2028, U+2029).
std::string_view trimmedSpaceAndLineBreaks(std::string_view text);

// A line-break character of pasted lists.
bool isLineBreakCharacter(int codePoint);

// White space or a line break.
bool isSpaceOrLineBreak(int codePoint);

// A tab or a Unicode space separator.
bool isHorizontalSpace(int codePoint);

}  // namespace zentor
