/*
 * Checks how SearchQuery turns typed text into terms and looks for them in a row's texts. Folding
 * brings case, accents and character widths to one form, for the query as well as for the text.
 * The matching cases run each query twice, on a text folded beforehand and on the raw one, and
 * expect the same answer. The last test pins that a term has to lie within a single one of the six
 * texts.
 */
#include "ZentorCore/rank/SearchQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentor {
namespace {

using Terms = std::vector<std::string>;

TEST(SearchQuery, Terms) {
    struct Case {
        const char* name;
        std::string input;
        Terms expected;
    };
    // White space outside quotes ends a term, while a quoted phrase stays one term with its inner
    // white space collapsed to single spaces. An open quote takes everything up to the end, so the
    // words go, quote, photo, editor, free give two terms: go and photo editor free.
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"spaces only", "   \t\n", {}},
        {"words", "best   app", {"best", "app"}},
        {"lower-cased", "Best APP", {"best", "app"}},
        {"typographic phrase", "\u201Cbest   app\u201D", {"best app"}},
        {"straight phrase", "\"best app\" free", {"best app", "free"}},
        {"quotes need not pair", "\u201Ebest app\"", {"best app"}},
        {"phrase trimmed and collapsed", "\"  photo \t\n editor  \"", {"photo editor"}},
        {"unclosed phrase runs to the end", "go \"photo   editor  free", {"go", "photo editor free"}},
        {"quote inside a word splits it", "ab\"cd ef\"", {"ab", "cd ef"}},
        {"empty phrase adds nothing", "a \"\" b", {"a", "b"}},
        {"phrase of spaces adds nothing", "\"   \"", {}},
        {"repeated term kept", "app app", {"app", "app"}},
        {"folded terms", "Caf\u00E9 \u0130stanbul", {"cafe", "istanbul"}},
        {"no-break and ideographic spaces separate", "a\u00A0b\u3000c", {"a", "b", "c"}},
        {"ideographic space inside a phrase", "\"\uFF21\u3000B\"", {"a b"}},
        {"line break ends a term", "one\r\ntwo", {"one", "two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SearchQuery(c.input).terms(), c.expected);
    }
}

TEST(SearchQuery, Fold) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Hello World 123 !?", "hello world 123 !?"},
        {"Caf\u00E9 au lait", "cafe au lait"},
        {"Cafe\u0301", "cafe"},  // decomposed accent
        {"\u00C9\u00C8\u00CA\u00CB \u00FC", "eeee u"},
        {"\u0130stanbul", "istanbul"},
        {"\u0131", "i"},
        {"I\u0131\u0130i", "iiii"},
        {"\uFF21\uFF22\uFF23", "abc"},  // full-width letters
        {"\uFF11\uFF12", "12"},         // full-width digits
        {"\uFF76", "\u30AB"},           // half-width katakana
        {"\u00C5NGSTR\u00D6M", "angstrom"},
        {"\u0391\u0398\u0397\u039D\u0391", "\u03B1\u03B8\u03B7\u03BD\u03B1"},  // Greek capitals
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(SearchQuery::fold(c.input), c.expected);
    }
}

TEST(SearchQuery, Matching) {
    struct Case {
        const char* name;
        std::string query;
        std::string text;
        bool expected;
    };
    // All terms have to be found, in any order, and they may overlap: ab and b both occur in ab.
    // Spaces are collapsed in the query but not in the row, so a phrase with one space misses a
    // row with two.
    const std::vector<Case> cases = {
        {"no terms match everything", "", "anything", true},
        {"spaces only match everything", "   ", "", true},
        {"plain cafe finds Café", "cafe", "Caf\u00E9 au lait", true},
        {"accented café finds Café", "caf\u00E9", "Caf\u00E9 au lait", true},
        {"accented query finds plain text", "CAF\u00C9", "cafe", true},
        {"istanbul finds İstanbul", "istanbul", "\u0130stanbul guide", true},
        {"İstanbul finds istanbul", "\u0130STANBUL", "istanbul", true},
        {"i finds ı", "i", "\u0131", true},
        {"abc finds full-width ＡＢＣ", "abc", "xx\uFF21\uFF22\uFF23", true},
        {"full-width query finds abc", "\uFF41\uFF42\uFF43", "ABC", true},
        {"every term must occur", "photo video", "photo editor", false},
        {"terms are independent", "ab b", "ab", true},
        {"phrase must occur whole", "\"photo editor\"", "editor photo", false},
        {"phrase is literal about spaces in the row", "\"photo editor\"", "Best Photo  Editor", false},
        {"phrase found with one space", "\"photo editor\"", "Best Photo Editor", true},
        {"words found in any order", "editor photo", "photo editor", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchQuery query(c.query);
        // matchesFolded gets text that has already been through fold, whereas matches is given the
        // raw text.
        EXPECT_EQ(query.matchesFolded(SearchQuery::fold(c.text)), c.expected);
        // The other five texts are empty, so only the first can decide the answer.
        EXPECT_EQ(query.matches(c.text, "", "", "", "", ""), c.expected);
    }
}

TEST(SearchQuery, SixTextsAreSearchedSeparately) {
    SearchQuery third("lait");
    EXPECT_TRUE(third.matches("", "", "Caf\u00E9 au lait", "", "", ""));
    // The hit is in the sixth text and in capitals, so the last position is searched and folded
    // too.
    EXPECT_TRUE(third.matches("coffee", "", "", "", "", "LAIT"));
    EXPECT_FALSE(third.matches("coffee", "tea", "", "", "", ""));

    // A term made of the end of one text and the start of the next never matches.
    SearchQuery across("ab");
    // Run together, the two texts would read xaby and hold ab.
    EXPECT_FALSE(across.matches("xa", "by", "", "", "", ""));
    EXPECT_FALSE(across.matches("", "xa", "", "by", "", ""));
    SearchQuery spaced("a b");  // two terms, each found
    EXPECT_TRUE(spaced.matches("xa", "by", "", "", "", ""));
    SearchQuery phrase("\"a b\"");
    // Joined with a space, the texts would read xa by and hold the phrase, so this also rules out
    // a separator of one space.
    EXPECT_FALSE(phrase.matches("xa", "by", "", "", "", ""));
}

}  // namespace
}  // namespace zentor
