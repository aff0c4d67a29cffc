/*
 * Escapes and restores "%XX" text. percentEncoded works byte by byte, while
 * percentEncodedKeepingWords decodes whole characters first, because it must know the category of
 * each. percentDecoded makes a single pass and never reads its own output again, so "%2541"
 * becomes "%41" and not "A".
 */
#include "ZentorCore/platform/PercentEncoding.h"

#include "ZentorCore/platform/Hex.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace zentor {

namespace {

void appendEscaped(std::string& out, std::uint8_t byte) {
    out += '%';
    appendHexByte(out, byte, HexCase::upper);
}

bool isAsciiLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool isWordCharacter(UChar32 c) {
    if (c == '-' || c == '.' || c == '_' || c == '~') return true;
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

}  // namespace

std::string percentEncoded(std::string_view text, std::string_view kept) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A byte of a character beyond ASCII is escaped unless kept holds it: "é" becomes
        // "%C3%A9".
        if (isAsciiLetterOrDigit(c) || kept.find(c) != std::string_view::npos)
            out += c;
        else
            appendEscaped(out, static_cast<std::uint8_t>(c));
    }
    return out;
}

std::optional<std::string> percentEncodedKeepingWords(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t offset = 0;
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 c = 0;
        // U8_NEXT moves offset past the character and sets c below zero for bytes that are not
        // UTF-8, so start to offset is exactly this character's bytes.
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) return std::nullopt;
        if (isWordCharacter(c)) {
            out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start)));
            continue;
        }
        for (std::int32_t i = start; i < offset; ++i) appendEscaped(out, bytes[i]);
    }
    return out;
}

std::string percentDecoded(std::string_view text, PlusSign plus) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plus == PlusSign::space) {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
                   hexDigitValue(text[i + 2]) >= 0) {
            // "%4A" gives 4 * 16 + 10 = 74, the letter "J". The bytes are not checked as UTF-8, so
            // the result may not be valid text.
            out += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace zentor
