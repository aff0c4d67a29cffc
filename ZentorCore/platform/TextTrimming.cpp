#include "ZentorCore/platform/TextTrimming.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace zentor {

namespace {

// Most texts are ASCII at their ends: such a byte is tested as it is, and only a byte beyond
// ASCII is decoded.
template <typename Predicate>
std::string_view trimmedWhere(std::string_view text, Predicate isTrimmed) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c = bytes[start];
        if (c < 0x80)
            ++next;
        else
            U8_NEXT(bytes, next, length, c);
        if (c < 0 || !isTrimmed(c)) break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c = bytes[end - 1];
        if (c < 0x80)
            --previous;
        else
            U8_PREV(bytes, start, previous, c);
        if (c < 0 || !isTrimmed(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace

bool isLineBreakCharacter(int c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

// In ASCII, White_Space is tab to carriage return and the space; that covers the line breaks.
bool isSpaceOrLineBreak(int c) {
    if (c >= 0 && c < 0x80) return (c >= 0x09 && c <= 0x0D) || c == ' ';
    return c >= 0 && (u_isUWhiteSpace(c) || isLineBreakCharacter(c));
}

// In ASCII only the tab and the space are blank.
bool isHorizontalSpace(int c) {
    if (c >= 0 && c < 0x80) return c == '\t' || c == ' ';
    return c >= 0 && u_isblank(c) != 0;
}

// Lambdas rather than the functions themselves, so that each test is inlined in the loops.
std::string_view trimmedHorizontalSpace(std::string_view text) {
    return trimmedWhere(text, [](UChar32 c) { return isHorizontalSpace(c); });
}

std::string_view trimmedSpaceAndLineBreaks(std::string_view text) {
    return trimmedWhere(text, [](UChar32 c) { return isSpaceOrLineBreak(c); });
}

}  // namespace zentor
