/*
 * Finds a readable name for the running system by parsing os-release text. The text is read once
 * and kept; current() and currentName() parse that kept text anew on each call and pick their keys
 * from the resulting map. When no usable file or key exists, both end at the fallback name.
 */
#include "ZentorCore/support/SystemName.h"

#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/platform/Unicode.h"

#include <map>
#include <optional>

namespace zentor::SystemName {

namespace {

constexpr const char* fallback = "Linux";

// Strips one matching pair of quotes. Inside single quotes a backslash is an ordinary character;
// inside double quotes it is dropped and the character after it kept, so "a\"b" gives a"b. The
// size check stops a lone quote from counting as both the opening and the closing one.
std::string unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return std::string(value.substr(1, value.size() - 2));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string out;
        const std::string_view inner = value.substr(1, value.size() - 2);
        for (std::size_t i = 0; i < inner.size(); ++i) {
            // A backslash at the very end has nothing to escape and is copied as it is.
            if (inner[i] == '\\' && i + 1 < inner.size()) ++i;
            out += inner[i];
        }
        return out;
    }
    return std::string(value);
}

}  // namespace

namespace {

std::map<std::string, std::string> osReleaseValues(std::string_view text) {
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        // The last line may lack its line break; it then runs to the end of the text, and the next
        // start lies past it, which ends the loop.
        if (end == std::string_view::npos) end = text.size();
        const std::string line(trimmedAsciiWhitespace(text.substr(start, end - start)));
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        // Assignment lets a later line replace an earlier one with the same key. The split is at
        // the first equals sign, so a value may contain more of them.
        values[line.substr(0, equals)] = unquoted(trimmedAsciiWhitespace(std::string_view(line).substr(equals + 1)));
    }
    return values;
}

// The text of the system's os-release file; empty when there is none that can be read.
std::string readOSReleaseText() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::optional<std::string> text;
        try {
            text = readFileIfExists(path);
        } catch (const FileError&) {
            // An unreadable first file must not end the search, so the second path still gets its
            // turn.
            continue;
        }
        // The name goes into JSON sent to support, which takes UTF-8 only.
        if (text && isValidUTF8(*text)) return *text;
    }
    return {};
}

// Read once: the system does not change while the application runs, and views ask for its
// name while they are built on the main thread.
const std::string& osReleaseText() {
    static const std::string text = readOSReleaseText();
    return text;
}

}  // namespace

std::string fromOSRelease(std::string_view text) {
    const auto values = osReleaseValues(text);
    // A key that is present but empty counts as missing, here and for the keys below.
    if (const auto pretty = values.find("PRETTY_NAME"); pretty != values.end() && !pretty->second.empty())
        return pretty->second;
    if (const auto name = values.find("NAME"); name != values.end() && !name->second.empty()) {
        const auto version = values.find("VERSION_ID");
        return version != values.end() && !version->second.empty() ? name->second + " " + version->second
                                                                   : name->second;
    }
    return fallback;
}

std::string nameFromOSRelease(std::string_view text) {
    const auto values = osReleaseValues(text);
    const auto name = values.find("NAME");
    return name != values.end() && !name->second.empty() ? name->second : fallback;
}

std::string current() { return fromOSRelease(osReleaseText()); }

std::string currentName() { return nameFromOSRelease(osReleaseText()); }

}  // namespace zentor::SystemName
