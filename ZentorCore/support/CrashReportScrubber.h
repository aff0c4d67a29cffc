#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// Removes from a crash report what identifies the user or the machine before it leaves the
// machine: identifiers and names in JSON values and header lines, the home folder and other
// users' folders (/Users and /home, plain and with JSON-escaped slashes), the user name as a
// path component, a "name" value or a whole word, e-mail addresses and anything credential-like
// (PEM blocks, JWTs, bearer tokens, values named like a key, token, secret or password, long
// opaque runs of base64 or hex). Mangled symbols and addresses stay for the backtrace.
// The result is at most 200000 UTF-16 code units, cut at a character boundary. Never fails.
namespace CrashReportScrubber {

inline constexpr std::size_t maxLength = 200000;  // UTF-16 code units

std::string scrub(std::string_view text, std::string_view homePath, std::string_view userName);

// Replaces the text value of every JSON member named `key` with `replacement`, keeping the key
// and the spacing around its colon; only values equal to `value` when it is given. Non-text
// values are left alone.
std::string replaceJSONValue(std::string_view text, std::string_view key, std::string_view replacement,
                             std::optional<std::string_view> value = std::nullopt);

// `text` as a regular-expression pattern that matches exactly itself.
std::string escapedForPattern(std::string_view text);

}  // namespace CrashReportScrubber

}  // namespace zentor
