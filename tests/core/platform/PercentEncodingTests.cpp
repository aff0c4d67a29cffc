#include "ZentorCore/platform/PercentEncoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentor {
namespace {

using namespace std::string_literals;

TEST(PercentEncoding, EscapesEveryByteButLettersDigitsAndTheKeptOnes) {
    struct Case {
        std::string text;
        std::string kept;
        std::string encoded;
    };
    const std::vector<Case> cases = {
        {"", "-._~", ""},
        {"AZaz09-._~", "-._~", "AZaz09-._~"},
        {"a b+c&d=e", "-._~", "a%20b%2Bc%26d%3De"},
        {"100%", "-._~", "100%25"},
        {"/path?x#y", "-._~", "%2Fpath%3Fx%23y"},
        {"caf\xc3\xa9", "-._~", "caf%C3%A9"},
        {"\x7f\xff", "-._~", "%7F%FF"},
        {"a\0b"s, "-._~", "a%00b"},
        {"https://h/p?a=b&c", "-._~:/?@!$'()*,;", "https://h/p?a%3Db%26c"},
        {"a\0b"s, "-._~:/?@!$'()*,;", "a%00b"},
        {"a-b", "", "a%2Db"},
    };
    for (const Case& c : cases) EXPECT_EQ(percentEncoded(c.text, c.kept), c.encoded) << c.text;
    EXPECT_EQ(percentEncoded("a~b c"), "a~b%20c") << "the default keeps the unreserved punctuation";
}

TEST(PercentEncoding, KeepsWordsOfEveryScript) {
    struct Case {
        std::string text;
        std::optional<std::string> encoded;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"client_credentials", "client_credentials"},
        {"caf\xc3\xa9 \xd0\xb4\xd0\xb0", "caf\xc3\xa9%20\xd0\xb4\xd0\xb0"},  // letters of any script stay
        {"e\xcc\x81", "e\xcc\x81"},                                          // a combining mark stays
        {"\xd9\xa3", "\xd9\xa3"},                                            // an Arabic-Indic digit stays
        {"a+b/c=", "a%2Bb%2Fc%3D"},
        {"\xe2\x82\xac", "%E2%82%AC"},  // a symbol goes as its UTF-8 bytes
        {"-._~", "-._~"},
        {"ok\xff", std::nullopt},
        {"\xed\xa0\x80", std::nullopt},  // an encoded surrogate is not UTF-8
        {"cut\xc3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(percentEncodedKeepingWords(c.text), c.encoded) << c.text;
}

TEST(PercentEncoding, DecodesEscapesAndLeavesBrokenOnes) {
    struct Case {
        std::string text;
        PlusSign plus;
        std::string decoded;
    };
    const std::vector<Case> cases = {
        {"", PlusSign::asIs, ""},
        {"a%20b%2Bc", PlusSign::asIs, "a b+c"},
        {"%2f%2F", PlusSign::asIs, "//"},
        {"%C3%A9", PlusSign::asIs, "\xc3\xa9"},
        {"%00", PlusSign::asIs, "\0"s},
        {"a+b", PlusSign::asIs, "a+b"},
        {"a+b%2B", PlusSign::space, "a b+"},
        {"100%", PlusSign::asIs, "100%"},
        {"%4", PlusSign::asIs, "%4"},
        {"%zz%4g", PlusSign::asIs, "%zz%4g"},
        {"%%41", PlusSign::asIs, "%A"},
        {"%41", PlusSign::asIs, "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(percentDecoded(c.text, c.plus), c.decoded) << c.text;
}

TEST(PercentEncoding, DecodingUndoesEncoding) {
    for (const std::string text : {"a b+c&d=e%", "caf\xc3\xa9/\x01\x7f", "-._~"}) {
        EXPECT_EQ(percentDecoded(percentEncoded(text)), text);
        EXPECT_EQ(percentDecoded(*percentEncodedKeepingWords(text), PlusSign::space), text);
    }
}

}  // namespace
}  // namespace zentor
