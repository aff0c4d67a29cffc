/*
 * Turns bytes into base-16 text and single digits back into values, independent of the locale.
 */
#include "ZentorCore/platform/Hex.h"

namespace zentor {

void appendHexByte(std::string& out, std::uint8_t byte, HexCase letters) {
    const char* digits = letters == HexCase::upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // The high four bits come first: 0x3A gives '3', then 'A' or 'a'.
    out += digits[byte >> 4];
    out += digits[byte & 0x0f];
}

std::string hexText(std::span<const std::uint8_t> bytes, HexCase letters) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) appendHexByte(out, byte, letters);
    return out;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // For example, 'c' is 2 past 'a', so it gives 12.
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace zentor
