/*
 * Changes case, trims and tests text by ASCII rules alone, whatever the locale; bytes beyond ASCII
 * pass through unchanged.
 */
#include "ZentorCore/platform/Text.h"

#include <algorithm>

namespace zentor {

std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiLower(c);
    return out;
}

std::string asciiUppercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

std::string_view trimmedAsciiWhitespace(std::string_view text) {
    const char* spaces = " \t\r\n\f\v";
    auto first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(spaces);
    // The result points into the caller's text, which must outlive it.
    return text.substr(first, last - first + 1);
}

bool isAsciiDigits(std::string_view text) {
    // all_of is true for an empty range, hence the separate test for empty text.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace zentor
