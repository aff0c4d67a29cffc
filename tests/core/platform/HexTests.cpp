/*
 * Checks writing bytes as hex text in both cases and reading single digits back.
 */
#include "ZentorCore/platform/Hex.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentor {
namespace {

TEST(Hex, WritesTwoDigitsPerByteInEitherCase) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string lower;
        std::string upper;
    };
    // Each byte gives two digits, so 0x0f keeps its leading zero, and no bytes give an empty text.
    const std::vector<Case> cases = {
        {{}, "", ""},
        {{0x00}, "00", "00"},
        {{0x0f}, "0f", "0F"},
        {{0xf0}, "f0", "F0"},
        {{0xff}, "ff", "FF"},
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}, "0123456789abcdef", "0123456789ABCDEF"},
        {{0xa0, 0x0a}, "a00a", "A00A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexText(c.bytes), c.lower);
        EXPECT_EQ(hexText(c.bytes, HexCase::upper), c.upper);
        std::string appended = "x";
        for (std::uint8_t byte : c.bytes) appendHexByte(appended, byte, HexCase::upper);
        EXPECT_EQ(appended, "x" + c.upper) << "appends after what is there";
    }
}

TEST(Hex, ReadsOneDigitOfEitherCase) {
    // The refused characters include the direct neighbours of the valid ranges: slash and colon
    // around the digits, @ and G around A to F, the backtick and g around a to f. The last one,
    // '\xc3', is negative where char is signed.
    const std::vector<std::pair<char, int>> cases = {
        {'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},  {'g', -1},    {'G', -1},
        {'/', -1}, {':', -1}, {'@', -1}, {'`', -1}, {' ', -1}, {'\0', -1}, {'\xc3', -1},
    };
    // Printed as a number because some of these characters are not readable in a log.
    for (const auto& [c, value] : cases) EXPECT_EQ(hexDigitValue(c), value) << "character code " << int(c);
}

}  // namespace
}  // namespace zentor
