#include "ZentorCore/platform/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zentor;

TEST(Unicode, Validity) {
    EXPECT_TRUE(isValidUTF8("Café"));
    EXPECT_TRUE(isValidUTF8(""));
    EXPECT_FALSE(isValidUTF8("\xff"));
    EXPECT_FALSE(isValidUTF8("ab\xc3"));        // cut inside a character
    EXPECT_FALSE(isValidUTF8("\xed\xa0\x80"));  // a surrogate written as UTF-8
}

TEST(Unicode, GraphemesAreUserPerceivedCharacters) {
    std::string decomposed = "e\xcc\x81";  // e + combining acute
    std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
    EXPECT_EQ(graphemeCount("abc"), 3u);
    EXPECT_EQ(graphemeCount(decomposed + flag + "x"), 3u);
    EXPECT_EQ(graphemePrefix(decomposed + flag + "x", 2), decomposed + flag);
    EXPECT_EQ(graphemePrefix("ab", 5), "ab");
    EXPECT_EQ(graphemePrefix("ab", 0), "");
}

TEST(Unicode, AsciiGraphemePrefixKeepsCarriageReturnWithItsLineFeed) {
    struct Case {
        const char* text;
        std::size_t count;
        const char* prefix;
    };
    for (const Case& c : std::vector<Case>{
             {"abc", 1, "a"},
             {"abc", 3, "abc"},
             {"", 2, ""},
             {"\r\nx", 1, "\r\n"},
             {"a\r\nb", 2, "a\r\n"},
             {"a\r\nb", 3, "a\r\nb"},
             {"\n\rx", 2, "\n\r"},
             {"x\r", 2, "x\r"},
             {"\r\r\n", 2, "\r\r\n"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(graphemePrefix(c.text, c.count), c.prefix);
        EXPECT_EQ(graphemeCount(graphemePrefix(c.text, c.count)), std::min(c.count, graphemeCount(c.text)));
    }
}

TEST(Unicode, CaseMappingWithoutLocale) {
    struct Case {
        const char* text;
        const char* lower;
        const char* upper;
    };
    for (const Case& c : std::vector<Case>{
             {"ABC def", "abc def", "ABC DEF"},
             {"ÉCOLE", "école", "ÉCOLE"},
             {"straße", "straße", "STRASSE"},
             {"İstanbul", "i̇stanbul", "İSTANBUL"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(unicodeLowercased(c.text), c.lower);
        EXPECT_EQ(unicodeUppercased(c.text), c.upper);
    }
}

TEST(Unicode, WhitespaceSplitAndComposition) {
    std::vector<std::string_view> pieces = splitAtUnicodeWhitespace("  a\tb\u00A0c\nd\u3000e  ");
    EXPECT_EQ(pieces, (std::vector<std::string_view>{"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(splitAtUnicodeWhitespace(" \n ").empty());
    EXPECT_EQ(composedText("e\xcc\x81"), "\xc3\xa9");
    EXPECT_EQ(composedText("plain"), "plain");
}

// The ASCII fast paths give exactly what the general ICU path gives.
TEST(UnicodeFastPaths, MatchTheGeneralPath) {
    const std::vector<std::string> texts = {
        "",
        "running shoes 12",
        "Running SHOES",
        "caf\u00E9 CR\u00C8ME",
        "cafe\u0301",
        "CAFE\u0301",
        "\u904B\u52D5\u9774",
        "\u30E9\u30F3\u30CB\u30F3\u30B0 Shoes",
        "\u0130stanbul",
        "Stra\u00DFe",
        "\u212Aelvin",
        "ab\x80"
        "cd",
        "caf\xC3",
        "usd",
        "USD",
        "Usd",
        "eur",
        "SS",
        "ss",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(composedLowercased(text), composedText(unicodeLowercased(text)));
        for (const auto& other : texts) {
            SCOPED_TRACE(other);
            EXPECT_EQ(equalUppercased(text, other), unicodeUppercased(text) == unicodeUppercased(other));
        }
    }
    EXPECT_TRUE(equalUppercased("usd", "USD"));
    EXPECT_TRUE(equalUppercased("Stra\u00DFe", "STRASSE"));
    EXPECT_FALSE(equalUppercased("USD", "USD "));
}
