#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zentor {

// Base-16 digits of bytes, for digests, escapes and file-name keys.
enum class HexCase { lower, upper };

// Appends the two digits of `byte`, high half first.
void appendHexByte(std::string& out, std::uint8_t byte, HexCase letters = HexCase::lower);

// Two digits per byte, in order.
std::string hexText(std::span<const std::uint8_t> bytes, HexCase letters = HexCase::lower);

// The value (0 to 15) of one digit in either case; -1 for any other character.
int hexDigitValue(char c);

}  // namespace zentor
