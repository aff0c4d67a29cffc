#include "ZentorCore/support/SupportConfig.h"

#include "ZentorCore/platform/TextTrimming.h"
#include "ZentorCore/platform/Unicode.h"

#include <algorithm>
#include <cstdlib>

// Both come from CMake cache variables of the same names.
#ifndef ZENTOR_SUPPORT_EMAIL
#error "ZENTOR_SUPPORT_EMAIL must be defined by the build"
#endif
#ifndef ZENTOR_SUPPORT_BASE_URL
#error "ZENTOR_SUPPORT_BASE_URL must be defined by the build"
#endif

namespace zentor::SupportConfig {

namespace {

// A byte that may appear in either run of an address. Bytes of multi-byte characters are
// allowed (non-ASCII white space is refused separately below).
bool isAddressByte(char c) {
    switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '\v':
        case '\f':
        case '@':
        case '<':
        case '>':
        case ',':
        case ';':
        case '"':
        case '(':
        case ')': return false;
        default: return true;
    }
}

bool hasUnicodeWhiteSpace(std::string_view text) {
    const auto pieces = splitAtUnicodeWhitespace(text);
    return pieces.size() != 1 || pieces.front().size() != text.size();
}

}  // namespace

std::string email() { return ZENTOR_SUPPORT_EMAIL; }

std::string baseURL(const ServiceEndpoints::EnvironmentLookup& lookup) {
    const std::optional<std::string> value = lookup ? lookup(baseURLVariable) : [] {
        const char* set = std::getenv(baseURLVariable);
        return set ? std::optional<std::string>(set) : std::nullopt;
    }();
    if (value) {
        if (auto accepted = ServiceEndpoints::acceptedOverride(*value, false)) return *accepted;
    }
    return ZENTOR_SUPPORT_BASE_URL;
}

std::optional<std::string> normalizedReplyEmail(std::string_view text) {
    const std::string_view trimmed = trimmedSpaceAndLineBreaks(text);
    if (trimmed.empty() || graphemeCount(trimmed) > maxEmailLength) return std::nullopt;
    if (!std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c == '@' || isAddressByte(c); }))
        return std::nullopt;
    if (!isValidUTF8(trimmed) || hasUnicodeWhiteSpace(trimmed)) return std::nullopt;

    const auto at = trimmed.find('@');
    if (at == std::string_view::npos || at == 0 || trimmed.find('@', at + 1) != std::string_view::npos)
        return std::nullopt;
    // After the "@": a full stop with at least one character on each side.
    const std::string_view host = trimmed.substr(at + 1);
    const auto dot = host.find('.', 1);
    if (dot == std::string_view::npos || dot + 1 >= host.size()) return std::nullopt;
    return std::string(trimmed);
}

}  // namespace zentor::SupportConfig
