#pragma once

#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace zentor {

// Removes from a crash report what identifies the user or the machine before it leaves the
// machine: identifiers and names in JSON values and header lines, the home folder and other
// users' folders (/Users and /home, plain and with JSON-escaped slashes), the user name as a
// path component, a "name" value or a whole word, e-mail addresses and anything credential-like
// (PEM blocks, JWTs, bearer tokens, values named like a key, token, secret or password, long
// opaque runs of base64 or hex). Mangled symbols, addresses and build ids stay for the
// backtrace. Only the first 200000 UTF-16 code units are read, and the result is at most that
// long, cut at a character boundary. Time grows in proportion to the text. Never fails.
namespace CrashReportScrubber {

inline constexpr std::size_t maxLength = 200000;  // UTF-16 code units

std::string scrub(std::string_view text, std::string_view homePath, std::string_view userName);
// The same, ended early by `stop`: nothing once it was requested.
std::optional<std::string> scrub(std::string_view text, std::string_view homePath, std::string_view userName,
                                 std::stop_token stop);

// A report's file name with the user name (as a whole word) and e-mail addresses taken out.
// The rest stays, so that the name still tells one report from another.
std::string scrubFileName(std::string_view fileName, std::string_view userName);

// Replaces the text value of every JSON member named `key` with `replacement`, keeping the key
// and the spacing around its colon; only values equal to `value` when it is given. Non-text
// values are left alone.
std::string replaceJSONValue(std::string_view text, std::string_view key, std::string_view replacement,
                             std::optional<std::string_view> value = std::nullopt);

// `text` as a regular-expression pattern that matches exactly itself.
std::string escapedForPattern(std::string_view text);

}  // namespace CrashReportScrubber

}  // namespace zentor
