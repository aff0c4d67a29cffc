#pragma once

#include <unicode/utf8.h>

#include <cstdint>
#include <string_view>

namespace zentor {

// Whether `accept` holds for every code point of the UTF-8 text, asked in order until one
// fails. An ill-formed sequence comes as a negative value, which `accept` judges like any other.
template <typename Accept>
bool allCodePoints(std::string_view text, Accept accept) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t offset = 0;
    while (offset < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, offset, length, c);
        if (!accept(c)) return false;
    }
    return true;
}

}  // namespace zentor
