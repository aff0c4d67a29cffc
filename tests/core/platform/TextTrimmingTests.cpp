#include "ZentorCore/platform/TextTrimming.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>
#include <string_view>

namespace zentor {
namespace {

// The ASCII answers are written out; they must be ICU's.
TEST(TextTrimmingCharacterClasses, AsciiMatchesTheUnicodeProperties) {
    for (int c = 0; c < 0x80; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(isSpaceOrLineBreak(c), u_isUWhiteSpace(c) || isLineBreakCharacter(c));
        EXPECT_EQ(isHorizontalSpace(c), u_isblank(c) != 0);
    }
    for (int c : {0x85, 0xA0, 0x1680, 0x2007, 0x2028, 0x2029, 0x3000, 0xE9, 0x200D}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(isSpaceOrLineBreak(c), u_isUWhiteSpace(c) || isLineBreakCharacter(c));
        EXPECT_EQ(isHorizontalSpace(c), u_isblank(c) != 0);
    }
    EXPECT_FALSE(isSpaceOrLineBreak(-1));
    EXPECT_FALSE(isHorizontalSpace(-1));
}

TEST(TextTrimmingCharacterClasses, TrimsUnicodeSpace) {
    EXPECT_EQ(trimmedHorizontalSpace("\t \u3000a b\u00A0\n"), "a b\u00A0\n");
    EXPECT_EQ(trimmedSpaceAndLineBreaks("\u2028 \ta b\r\n\u0085"), "a b");
}

// The ends mix ASCII and wider characters: each byte beyond ASCII is decoded, and an
// ill-formed sequence is never trimmed.
TEST(TextTrimmingCharacterClasses, TrimsMixedEndsAndStopsAtIllFormedBytes) {
    const struct {
        std::string_view text;
        std::string_view trimmed;
    } cases[] = {
        {"", ""},
        {" \t\n", ""},
        {" \u00A0 \u3000", ""},
        {" \u00A0x y\u2029 ", "x y"},
        {"\u00E9t\u00E9", "\u00E9t\u00E9"},
        {" \u00E9 ", "\u00E9"},
        {" \xC3 x \xA9 ", "\xC3 x \xA9"},
        {"\xE3\x80 x", "\xE3\x80 x"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(test.text)));
        EXPECT_EQ(trimmedSpaceAndLineBreaks(test.text), test.trimmed);
    }
    EXPECT_EQ(trimmedHorizontalSpace(" \u00A0x\n "), "x\n");
}

}  // namespace
}  // namespace zentor
