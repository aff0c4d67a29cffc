/*
 * Converts between numbers and text with to_chars and from_chars, which ignore the locale. The
 * readers report bad input by returning nothing. Those for a whole text also check that reading
 * stopped exactly at its end, so "12a" is refused.
 */
#include "ZentorCore/platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zentor {

std::string formatInt(std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the call cannot run out of
    // room. to_chars writes no closing NUL, which is why the string is built up to result.ptr.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatShortest(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatFixed(double value, int places) {
    // The largest double has 309 digits before the point. With a sign and the point that leaves
    // room for at least 89 fraction digits; when the text does not fit, the shortest form is
    // returned instead.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    if (result.ec != std::errc{}) return formatShortest(value);
    std::string text(buffer, result.ptr);
    return text;
}

std::string padLeft(std::string_view text, std::size_t width) {
    if (text.size() >= width) return std::string(text);
    // The width counts bytes: "42" in a width of 5 gets three spaces.
    return std::string(width - text.size(), ' ') + std::string(text);
}

std::optional<std::int64_t> parseInt(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars accepts a minus, so without this test "+-5" would be read as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

namespace {

// from_chars does not take a leading '+', which C's strtod (and so the platform readers) do.
std::string_view withoutPlus(std::string_view text, bool& ok) {
    ok = true;
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) ok = false;
    }
    return text;
}

}  // namespace

std::optional<double> parseDouble(std::string_view text) {
    bool ok = false;
    text = withoutPlus(text, ok);
    if (!ok || text.empty()) return std::nullopt;
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parseLeadingDouble(std::string_view text) {
    bool ok = false;
    text = withoutPlus(text, ok);
    if (!ok || text.empty()) return std::nullopt;
    double value = 0;
    // Where reading stopped is not checked, so "12.5 kg" gives 12.5.
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) return std::nullopt;
    if (result.ec != std::errc{}) return std::nullopt;
    return value;
}

std::optional<std::int64_t> truncatedToInt(double value) {
    // NaN fails every ordered comparison, so it would slip through the range test below and reach
    // a cast that is undefined for it.
    if (!std::isfinite(value)) return std::nullopt;
    double truncated = std::trunc(value);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(truncated);
}

}  // namespace zentor
