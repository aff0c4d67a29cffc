#include "ZentorCore/platform/TextTrimming.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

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

}  // namespace
}  // namespace zentor
