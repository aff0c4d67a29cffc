#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentor {

// Whole numbers in the texts of creation, independent of the process locale.
inline std::string decimalText(std::int64_t value) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, ec == std::errc() ? end : digits);
}

// The text between two straight double quotation marks.
inline std::string quotedText(std::string_view text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

}  // namespace zentor
