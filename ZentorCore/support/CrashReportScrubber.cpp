#include "ZentorCore/support/CrashReportScrubber.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/regex.h>

#include <memory>

#include "ZentorCore/platform/ICUText.h"

namespace zentor::CrashReportScrubber {

namespace {

// The text after a match that ends a path component: "/", a quotation mark, a backslash,
// white space, or the end of the text.
constexpr std::string_view pathEnd = R"((?=/|["\\\s]|$))";
// The same where slashes are written escaped ("\/").
constexpr std::string_view escapedPathEnd = R"((?=\\/|["\s]|$))";

// Every match of `pattern` replaced through `replacement` ("$1" for the first group). A pattern
// that cannot be built leaves the text as it was.
void replaceAll(icu::UnicodeString& text, std::string_view pattern, std::string_view replacement) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(toUnicode(pattern), 0, status));
    if (U_FAILURE(status) || !compiled) return;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(text, status));
    if (U_FAILURE(status) || !matcher) return;
    icu::UnicodeString result = matcher->replaceAll(toUnicode(replacement), status);
    if (U_SUCCESS(status)) text = result;
}

// Escapes what a replacement template would read as a group or an escape.
std::string escapedForTemplate(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

void replaceJSONValueIn(icu::UnicodeString& text, std::string_view key, std::string_view replacement,
                        std::optional<std::string_view> value) {
    const std::string pattern = "(\"" + escapedForPattern(key) + R"("\s*:\s*"))" +
                                (value ? escapedForPattern(*value) : std::string(R"((?:[^"\\]|\\[\s\S])*)")) + "\"";
    replaceAll(text, pattern, "$1" + escapedForTemplate(replacement) + "\"");
}

// The longest prefix of at most `limit` UTF-16 units that ends at a character boundary.
void cutAtCharacterBoundary(icu::UnicodeString& text, int32_t limit) {
    if (text.length() <= limit) return;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Never between the two halves of a surrogate pair; the break iterator would otherwise
    // snap the offset to the pair's start and step back one character too many.
    int32_t cut = limit;
    if (U16_IS_TRAIL(text.charAt(limit)) && U16_IS_LEAD(text.charAt(limit - 1))) --cut;
    if (U_SUCCESS(status) && characters) {
        characters->setText(text);
        if (!characters->isBoundary(cut)) {
            const int32_t before = characters->preceding(cut);
            cut = before == icu::BreakIterator::DONE ? 0 : before;
        }
    }
    text.truncate(cut);
}

// Anything that may let someone act as the user: PEM blocks (also one cut short), JWTs, values
// of JSON keys and of headers or parameters named like a credential, bearer tokens, and long
// opaque runs of base64 or hex. Mangled symbols (_Z...), addresses (0x...) and paths stay, as
// the backtrace needs them.
void removeCredentials(icu::UnicodeString& text) {
    replaceAll(text, R"(-----BEGIN [A-Z0-9 ]+-----[\s\S]*?(?:-----END [A-Z0-9 ]+-----|\z))", "<removed>");
    replaceAll(text, R"(eyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*)", "<removed>");

    const std::string secretName = "(?i:token|secret|password|passwd|key|authorization)";
    // "apiKey": "..." in JSON.
    replaceAll(text, "(\"[^\"\\\\]*" + secretName + R"([^"\\]*"\s*:\s*")" + R"()(?:[^"\\]|\\[\s\S])*")",
               "$1<removed>\"");
    // "X-Api-Key: ..." and "password=..."; a C++ scope ("Keychain::load") is not a header.
    replaceAll(text,
               "((?<![A-Za-z0-9_:-])[A-Za-z0-9_-]*" + secretName +
                   R"([A-Za-z0-9_-]*[ \t]*(?:=|:(?!:))[ \t]*)(?!<removed>)(?:(?i:bearer|basic)[ \t]+)?[^\s"',;&]+)",
               "$1<removed>");
    replaceAll(text, R"((?i:bearer)[ \t]+(?!<removed>)[A-Za-z0-9._~+/=-]+)", "Bearer <removed>");

    // 32 or more base64 or hex characters holding both digits and letters. A slash ends a run,
    // so that the names of a path are judged one by one rather than the path as a whole.
    replaceAll(text,
               R"((?<![A-Za-z0-9+=_-])(?!_Z)(?!0x)(?=[A-Za-z+=_-]*[0-9])(?=[0-9+=_-]*[A-Za-z])[A-Za-z0-9+=_-]{32,}(?![A-Za-z0-9+=_-]))",
               "<removed>");
}

}  // namespace

std::string escapedForPattern(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain) out += '\\';
        out += c;
    }
    return out;
}

std::string replaceJSONValue(std::string_view text, std::string_view key, std::string_view replacement,
                             std::optional<std::string_view> value) {
    icu::UnicodeString unicode = toUnicode(text);
    replaceJSONValueIn(unicode, key, replacement, value);
    return toUTF8(unicode);
}

std::string scrub(std::string_view input, std::string_view homePath, std::string_view userName) {
    icu::UnicodeString text = toUnicode(input);

    // Machine and user identifiers in JSON.
    for (const char* key : {"crashReporterKey", "userID", "sleepWakeUUID", "deviceIdentifierForVendor", "sysctl",
                            "hostname", "hostName", "computerName", "ComputerName", "machine_name"})
        replaceJSONValueIn(text, key, "<removed>", std::nullopt);
    for (const char* key : {"userName", "username", "accountName", "user", "realName", "owner"})
        replaceJSONValueIn(text, key, "user", std::nullopt);

    // Header lines of the plain format.
    replaceAll(text, "(?m)^(Crash Reporter Key|Sleep/Wake UUID|Anonymous UUID|Hostname):.*$", "$1:   <removed>");

    // The home folder where it is a whole path component, and every other user's folder.
    std::string home(homePath);
    if (home.size() >= 2 && home.back() == '/') home.pop_back();
    if (home.size() >= 2) replaceAll(text, escapedForPattern(home) + std::string(pathEnd), "~");
    replaceAll(text, R"(/Users/[^/\s"\\]+)", "/Users/user");
    if (home.size() >= 2) {
        std::string escapedSlashes;
        for (char c : home) escapedSlashes += c == '/' ? std::string("\\/") : std::string(1, c);
        replaceAll(text, escapedForPattern(escapedSlashes) + std::string(escapedPathEnd), "~");
    }
    replaceAll(text, R"(\\/Users\\/[^\\/\s"]+)", R"(\\/Users\\/user)");

    // The user name as a path component, and as the value of a "name".
    const std::string name(userName);
    if (toUnicode(name).length() >= 2) {
        replaceAll(text, "(?<=/)" + escapedForPattern(name) + std::string(pathEnd), "user");
        replaceJSONValueIn(text, "name", "user", name);
    }

    // Linux users' folders, as for the folders above.
    replaceAll(text, R"(/home/[^/\s"\\]+)", "/home/user");
    replaceAll(text, R"(\\/home\\/[^\\/\s"]+)", R"(\\/home\\/user)");

    // The user name as a whole word anywhere, not only as a path component.
    if (toUnicode(name).length() >= 2)
        replaceAll(text, R"((?<![\p{L}\p{N}_]))" + escapedForPattern(name) + R"((?![\p{L}\p{N}_]))", "user");

    // E-mail addresses. A match starts only where a run of address characters starts, so a long
    // run without an "@" is tried once rather than once per character.
    replaceAll(text, R"((?<![A-Za-z0-9._%+-])[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})",
               "<removed>");

    removeCredentials(text);

    cutAtCharacterBoundary(text, static_cast<int32_t>(maxLength));
    return toUTF8(text);
}

}  // namespace zentor::CrashReportScrubber
