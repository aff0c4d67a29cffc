/*
 * Checks the mailto link for support mail: how subject and body are encoded, which addresses are
 * refused, and how a long body is cut. The limit applies to the encoded body, while cutting
 * removes whole characters before encoding, so the tests compare both sizes.
 */
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/support/SupportMail.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

TEST(SupportMailLink, SubjectAndBodyAreEncoded) {
    // A space becomes %20 rather than a plus sign, and a line feed becomes %0A.
    EXPECT_EQ(SupportMail::mailtoURL("help@vantiro.app", "Vantiro 1.2 (7)", "Hi & bye?\nÄ-ok_.~ 😀", 1800),
              "mailto:help@vantiro.app?subject=Vantiro%201.2%20%287%29"
              "&body=Hi%20%26%20bye%3F%0AÄ-ok_.~%20%F0%9F%98%80");
}

TEST(SupportMailLink, EmptyPartsStayShort) {
    EXPECT_EQ(SupportMail::mailtoURL("help@vantiro.app", "Vantiro 1.2 (7)", "", 1800),
              "mailto:help@vantiro.app?subject=Vantiro%201.2%20%287%29");
    // The subject key stays even when it is empty, while an empty body leaves out its key.
    EXPECT_EQ(SupportMail::mailtoURL("help@vantiro.app", "", "", 1800), "mailto:help@vantiro.app?subject=");
    EXPECT_EQ(SupportMail::mailtoURL("help@vantiro.app", "", "x", 1800), "mailto:help@vantiro.app?subject=&body=x");
}

TEST(SupportMailLink, AddressThatCannotStandInALinkGivesNothing) {
    // A space is not allowed in a link, and a question mark or number sign would end the address
    // and start another part of it.
    for (const std::string address : {"", "help @vantiro.app", "help@vantiro.app?cc=x", "help@vantiro.app#x"})
        EXPECT_EQ(SupportMail::mailtoURL(address, "s", "b", 1800), std::nullopt) << address;
}

// The link must hold a value, as it is used unchecked. The 6 is the length of "&body=".
std::string bodyOf(const std::optional<std::string>& url) {
    const auto at = url->find("&body=");
    return at == std::string::npos ? std::string() : url->substr(at + 6);
}

TEST(SupportMailLink, LongBodyShrinksByATenthUntilItFits) {
    struct Case {
        std::string body;
        std::size_t limit;
        std::string expectedBody;
    };
    // Each step drops a tenth of the characters left, rounded down but at least one: 27 loses 2,
    // 18 loses 1. A limit of 0 empties the body but still gives a link.
    const std::vector<Case> cases = {
        // Below ten characters one character goes at a time.
        {"abcdefghi", 8, "abcdefgh"},
        {"abc def", 8, "abc%20de"},  // "abc%20def" is 9 bytes
        // 20 characters: 20 -> 18 -> 17 ("abc..." of 17 fits 17).
        {"abcdefghijklmnopqrst", 17, "abcdefghijklmnopq"},
        // Every character is three bytes encoded; 30 characters (90 bytes) against 60:
        // 30 -> 27 -> 25 -> 23 -> 21 -> 19 (57 bytes).
        {std::string(30, ' '), 60,
         [] {
             std::string s;
             for (int i = 0; i < 19; ++i) s += "%20";
             return s;
         }()},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) {
        const auto url = SupportMail::mailtoURL("help@vantiro.app", "s", c.body, c.limit);
        ASSERT_TRUE(url);
        EXPECT_EQ(bodyOf(url), c.expectedBody) << c.body;
    }
}

TEST(SupportMailLink, LongMessageFitsEighteenHundredBytesWholeCharacters) {
    std::string body;
    // A hand and a skin tone, two code points that form one visible character. 900 of them encode
    // to 21600 bytes, far over the limit.
    for (int i = 0; i < 900; ++i) body += "\U0001F44B\U0001F3FD";  // 24 encoded bytes per character
    const std::string encoded = bodyOf(SupportMail::mailtoURL("help@vantiro.app", "s", body, 1800));
    EXPECT_LE(encoded.size(), 1800u);
    // The last step starts above 1800 bytes and takes at most a tenth, so about 1620 must remain;
    // one character of 24 bytes is allowed as slack.
    EXPECT_GT(encoded.size(), 1800u * 9 / 10 - 24);  // shrunk no further than needed
    EXPECT_EQ(encoded.size() % 24, 0u);              // never half a character
}

// One invalid byte empties the whole result; the valid "ok" before it is not kept.
TEST(SupportMailLink, InvalidTextEncodesAsEmpty) { EXPECT_EQ(SupportMail::percentEncoded("ok\xff"), ""); }

}  // namespace
}  // namespace zentor
