#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// Locale-free number text. The application runs with the user's C locale set, so printf,
// strtod and streams could write "1,50"; everything that reaches a file or Apple uses these.

std::string formatInt(std::int64_t value);

// The shortest text that reads back as the same double ("12.5", "42", "1e-05").
std::string formatShortest(double value);

// Fixed notation with exactly `places` fraction digits, rounding as "%.*f" does.
std::string formatFixed(double value, int places);

// Right-aligns `text` in `width` characters with spaces.
std::string padLeft(std::string_view text, std::size_t width);

// Whole text as an integer: optional sign, decimal digits only, within 64 bits.
std::optional<std::int64_t> parseInt(std::string_view text);

// Whole text as a double in the C locale: optional sign, digits, fraction, exponent,
// "inf" and "nan". No surrounding spaces, nothing left over.
std::optional<double> parseDouble(std::string_view text);

// The longest leading number of `text` (the rest ignored); nothing when it does not begin with one.
std::optional<double> parseLeadingDouble(std::string_view text);

// A double converted to a 64-bit integer by truncation toward zero; nothing when it is not
// finite or lies outside the range.
std::optional<std::int64_t> truncatedToInt(double value);

}  // namespace zentor
