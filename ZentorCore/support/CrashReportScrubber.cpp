#include "ZentorCore/support/CrashReportScrubber.h"

#include "ZentorCore/platform/ICUText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/regex.h>

#include <memory>
#include <utility>

namespace zentor::CrashReportScrubber {

namespace {

// The text after a match that ends a path component: "/", a quotation mark, a backslash,
// white space, or the end of the text.
constexpr std::string_view pathEnd = R"((?=/|["\\\s]|$))";
// The same where slashes are written escaped ("\/").
constexpr std::string_view escapedPathEnd = R"((?=\\/|["\s]|$))";

// Every pattern below takes time in proportion to the text: a match may only start where a run
// of the characters it takes starts (a lookbehind says so), and runs are taken possessively, so
// that a failed attempt never walks the same run again from each of its characters.

// The text being scrubbed, and the stop that ends the work between two steps or within one.
class Scrubbing {
public:
    Scrubbing(icu::UnicodeString& text, std::stop_token stop) : text_(text), stop_(std::move(stop)) {}

    bool stopped() const { return stop_.stop_requested(); }

    // Every match of `pattern` replaced through `replacement` ("$1" for the first group). A
    // pattern that cannot be built, or a stop while it runs, leaves the text as it was.
    void replaceAll(std::string_view pattern, std::string_view replacement) {
        if (stopped()) return;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(toUnicode(pattern), 0, status));
        if (U_FAILURE(status) || !compiled) return;
        std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(text_, status));
        if (U_FAILURE(status) || !matcher) return;
        if (stop_.stop_possible()) matcher->setFindProgressCallback(&Scrubbing::goOn, this, status);
        icu::UnicodeString result = matcher->replaceAll(toUnicode(replacement), status);
        if (U_SUCCESS(status)) text_ = result;
    }

private:
    static UBool U_CALLCONV goOn(const void* context, int64_t) {
        return !static_cast<const Scrubbing*>(context)->stopped();
    }

    icu::UnicodeString& text_;
    std::stop_token stop_;
};

// Escapes what a replacement template would read as a group or an escape.
std::string escapedForTemplate(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

void replaceJSONValueIn(Scrubbing& scrubbing, std::string_view key, std::string_view replacement,
                        std::optional<std::string_view> value) {
    const std::string pattern = "(\"" + escapedForPattern(key) + R"("\s*+:\s*+"))" +
                                (value ? escapedForPattern(*value) : std::string(R"((?:[^"\\]++|\\[\s\S])*+)")) + "\"";
    scrubbing.replaceAll(pattern, "$1" + escapedForTemplate(replacement) + "\"");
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

// The user name as a whole word anywhere, not only as a path component.
void removeUserNameWords(Scrubbing& scrubbing, const std::string& name) {
    if (toUnicode(name).length() >= 2)
        scrubbing.replaceAll(R"((?<![\p{L}\p{N}_]))" + escapedForPattern(name) + R"((?![\p{L}\p{N}_]))", "user");
}

// E-mail addresses, also with the "@" percent-encoded ("%40"), as in a mailto: link. A match
// starts only where a run of address characters starts.
void removeAddresses(Scrubbing& scrubbing) {
    scrubbing.replaceAll(
        R"((?<![A-Za-z0-9._%+-])(?:[A-Za-z0-9._+-]|%(?!40))++(?:@|%40)[A-Za-z0-9-]++(?:\.[A-Za-z0-9-]++)*\.[A-Za-z]{2,}+)",
        "<removed>");
}

// Anything that may let someone act as the user: PEM blocks (also one cut short), JWTs, values
// of JSON keys and of headers or parameters named like a credential, bearer tokens, and long
// opaque runs of base64 or hex. Mangled symbols (_Z...), addresses (0x...), build ids and paths
// stay, as the backtrace needs them.
void removeCredentials(Scrubbing& scrubbing) {
    scrubbing.replaceAll(R"(-----BEGIN [A-Z0-9 ]++-----[\s\S]*?(?:-----END [A-Z0-9 ]++-----|\z))", "<removed>");
    scrubbing.replaceAll(R"((?<![A-Za-z0-9_-])eyJ[A-Za-z0-9_-]++\.[A-Za-z0-9_-]++\.[A-Za-z0-9_-]*+)", "<removed>");

    const std::string secretName = "(?i:token|secret|password|passwd|key|authorization)";
    // "apiKey": "..." in JSON.
    scrubbing.replaceAll("(\"[^\"\\\\]*?" + secretName + R"([^"\\]*+"\s*+:\s*+"))" + R"((?:[^"\\]++|\\[\s\S])*+")",
                         "$1<removed>\"");
    // An authorization header, whatever its scheme: Basic, Digest and signed schemes spread
    // the credential over quoted parameters and "name=value" pairs, so the whole rest of the
    // line goes.
    scrubbing.replaceAll(
        R"(((?<![A-Za-z0-9_:-])[A-Za-z0-9_-]*?(?i:authorization)[ \t]*+:(?!:)[ \t]*+)(?!<removed>).++)", "$1<removed>");
    // "X-Api-Key: ..." and "password = ..."; a C++ scope ("Keychain::load") is not a header. The
    // value runs over the words after it ("correct horse battery") to the end of the line, a
    // quotation mark, a separator of parameters, or the next word that names a value itself, so
    // that the other pairs of "a=1 token=x b=2" stay. A word that only ends in "=", or in "==",
    // names nothing: that is base64's padding ("YWxpY2U6aHVudGVyMg==").
    const std::string nameAndSeparator = R"([A-Za-z0-9_-]++[ \t]*+(?:=|:(?!:)))";
    const std::string nextName = R"([A-Za-z0-9_-]++(?:[ \t]*+:(?!:)|[ \t]++=|=(?=[^=\s])))";
    const std::string word = R"([^\s"',;&]++)";
    scrubbing.replaceAll("((?<![A-Za-z0-9_:-])(?=[A-Za-z0-9_-]*?" + secretName + ")" + nameAndSeparator +
                             R"([ \t]*+)(?!<removed>))" + word + R"((?:[ \t]++(?!)" + nextName + ")" + word + ")*+",
                         "$1<removed>");
    scrubbing.replaceAll(R"((?i:bearer)[ \t]++(?!<removed>)[A-Za-z0-9._~+/=-]++)", "Bearer <removed>");

    // Standard base64 of 32 or more characters with a "/" in it, and upper-case letters,
    // lower-case letters and digits: a key, taken whole. A path never starts such a run, as
    // neither a "/" nor a character after one may start it.
    scrubbing.replaceAll(
        R"((?<![A-Za-z0-9+/=_.~-])(?!/)(?=[A-Za-z0-9+]*+/)(?=[A-Za-z+/]*+[0-9])(?=[a-z0-9+/]*+[A-Z])(?=[A-Z0-9+/]*+[a-z])[A-Za-z0-9+/]{32,}+=*+(?![A-Za-z0-9_-]|\.[A-Za-z0-9]))",
        "<removed>");
    // 32 or more base64 or hex characters holding both digits and letters, except a module's
    // build id. Without the key case above, a slash ends a run, so that the names of a path are
    // judged one by one rather than the path as a whole.
    scrubbing.replaceAll(
        R"((?<![A-Za-z0-9+=_-])(?<!build-id )(?!_Z)(?!0x)(?=[A-Za-z+=_-]*+[0-9])(?=[0-9+=_-]*+[A-Za-z])[A-Za-z0-9+=_-]{32,}+)",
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
    Scrubbing scrubbing(unicode, {});
    replaceJSONValueIn(scrubbing, key, replacement, value);
    return toUTF8(unicode);
}

std::string scrubFileName(std::string_view fileName, std::string_view userName) {
    icu::UnicodeString text = toUnicode(fileName);
    Scrubbing scrubbing(text, {});
    removeUserNameWords(scrubbing, std::string(userName));
    removeAddresses(scrubbing);
    return toUTF8(text);
}

std::string scrub(std::string_view input, std::string_view homePath, std::string_view userName) {
    return *scrub(input, homePath, userName, {});
}

std::optional<std::string> scrub(std::string_view input, std::string_view homePath, std::string_view userName,
                                 std::stop_token stop) {
    icu::UnicodeString text = toUnicode(input);
    // What lies past the limit is never sent, so no pattern reads it.
    cutAtCharacterBoundary(text, static_cast<int32_t>(maxLength));
    Scrubbing scrubbing(text, std::move(stop));

    // Machine and user identifiers in JSON.
    for (const char* key : {"crashReporterKey", "userID", "sleepWakeUUID", "deviceIdentifierForVendor", "sysctl",
                            "hostname", "hostName", "computerName", "ComputerName", "machine_name"})
        replaceJSONValueIn(scrubbing, key, "<removed>", std::nullopt);
    for (const char* key : {"userName", "username", "accountName", "user", "realName", "owner"})
        replaceJSONValueIn(scrubbing, key, "user", std::nullopt);

    // Header lines of the plain format.
    scrubbing.replaceAll("(?m)^(Crash Reporter Key|Sleep/Wake UUID|Anonymous UUID|Hostname):.*$", "$1:   <removed>");

    // The home folder where it is a whole path component, and every other user's folder.
    std::string home(homePath);
    if (home.size() >= 2 && home.back() == '/') home.pop_back();
    if (home.size() >= 2) scrubbing.replaceAll(escapedForPattern(home) + std::string(pathEnd), "~");
    scrubbing.replaceAll(R"(/Users/[^/\s"\\]++)", "/Users/user");
    if (home.size() >= 2) {
        std::string escapedSlashes;
        for (char c : home) escapedSlashes += c == '/' ? std::string("\\/") : std::string(1, c);
        scrubbing.replaceAll(escapedForPattern(escapedSlashes) + std::string(escapedPathEnd), "~");
    }
    scrubbing.replaceAll(R"(\\/Users\\/[^\\/\s"]++)", R"(\\/Users\\/user)");

    // The user name as a path component, and as the value of a "name".
    const std::string name(userName);
    if (toUnicode(name).length() >= 2) {
        scrubbing.replaceAll("(?<=/)" + escapedForPattern(name) + std::string(pathEnd), "user");
        replaceJSONValueIn(scrubbing, "name", "user", name);
    }

    // Linux users' folders, as for the folders above.
    scrubbing.replaceAll(R"(/home/[^/\s"\\]++)", "/home/user");
    scrubbing.replaceAll(R"(\\/home\\/[^\\/\s"]++)", R"(\\/home\\/user)");

    removeUserNameWords(scrubbing, name);
    removeAddresses(scrubbing);
    removeCredentials(scrubbing);
    if (scrubbing.stopped()) return std::nullopt;

    // A replacement may be longer than what it replaced.
    cutAtCharacterBoundary(text, static_cast<int32_t>(maxLength));
    return toUTF8(text);
}

}  // namespace zentor::CrashReportScrubber
