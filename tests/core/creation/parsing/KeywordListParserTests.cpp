/*
 * Pins down how pasted text becomes keyword drafts, rejections and repeats. Most tests go through
 * KeywordListParser::parse with fixed defaults and compare whole result lists, while others call
 * its cleaning, amount, key and build steps directly. The worked examples fix the rules line by
 * line, the fast path tests compare shortcuts with a slower or independent way to the same answer,
 * and the last tests feed in huge or ill-formed text. Results are parallel lists, so a keyword,
 * its line number and its key must keep the same index.
 */
#include "ZentorCore/creation/KeywordListParser.h"
#include "ZentorCore/platform/TextTrimming.h"
#include "ZentorCore/platform/Unicode.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>
#include <vector>

namespace zentor {
namespace {

// Fixes broad as the match type for keywords that name none, USD as the bid currency and the
// standard length limit, so the expected values below depend on these defaults.
KeywordParseResult parseKeywordText(std::string_view text, std::vector<ExistingKeywordRef> existing = {}) {
    return KeywordListParser::parse(text, KeywordMatchType::broad, "USD", existing, CreationLimits::maxKeywordLength);
}

// One input line with the keywords and rejections it must give. Repeats have no field because none
// of the examples may produce one.
struct WorkedExample {
    std::string line;
    std::vector<KeywordDraft> keywords;
    std::vector<KeywordRejection> rejected;
};

KeywordDraft broadDraft(std::string text) { return {std::move(text), KeywordMatchType::broad, std::nullopt}; }
KeywordDraft exactDraft(std::string text) { return {std::move(text), KeywordMatchType::exact, std::nullopt}; }

TEST(KeywordListParserExamples, EachWorkedLine) {
    // Commas, semicolons and tabs separate pieces, and a match type or amount applies to the
    // keyword before it. With no keyword before it, such a piece is itself a keyword, as in "1.50,
    // shoes". The comma in "1,50" therefore splits it into the bids 1 and 50, and the rejected
    // text is shown with its pieces joined again by ", ". A bracket at just one end is unbalanced,
    // while other stray brackets get the second message. Empty brackets vanish without a
    // rejection, and a currency sign does not change the currency from USD.
    const std::vector<WorkedExample> cases = {
        {"running shoes", {broadDraft("running shoes")}, {}},
        {"running shoes, exact, 1.5", {{"running shoes", KeywordMatchType::exact, Money("1.50", "USD")}}, {}},
        {"[running shoes]", {exactDraft("running shoes")}, {}},
        {"[running shoes], broad", {}, {{1, "[running shoes], broad", "two different match types for one keyword"}}},
        {"shoes; boots, exact", {broadDraft("shoes"), exactDraft("boots")}, {}},
        {"shoes, boots", {broadDraft("shoes"), broadDraft("boots")}, {}},
        {"shoes, \u20AC1.20", {{"shoes", KeywordMatchType::broad, Money("1.20", "USD")}}, {}},
        {"shoes, 1,50", {}, {{1, "shoes, 1, 50", "two bids for one keyword"}}},
        {"shoes, 1.505", {}, {{1, "shoes, 1.505", "bid \"1.505\" has more than 2 decimals"}}},
        {"shoes, -1", {}, {{1, "shoes, -1", "bid \"-1\" must be more than zero"}}},
        {"shoes, 0", {}, {{1, "shoes, 0", "bid \"0\" must be more than zero"}}},
        {"shoes, 1.2.3", {}, {{1, "shoes, 1.2.3", "bid \"1.2.3\" is not a valid amount"}}},
        {"1.50, shoes", {broadDraft("1.50"), broadDraft("shoes")}, {}},
        {"exact", {broadDraft("exact")}, {}},
        {"[shoes", {}, {{1, "[shoes", "unbalanced square brackets"}}},
        {"sho[es]", {}, {{1, "sho[es]", "unbalanced square brackets"}}},
        {"sho[e]s", {}, {{1, "sho[e]s", "square brackets only go around the whole keyword"}}},
        {"[ ]", {}, {}},
        {"[]", {}, {}},
        {"[[x]]", {}, {{1, "[[x]]", "square brackets only go around the whole keyword"}}},
        {"]x[", {}, {{1, "]x[", "square brackets only go around the whole keyword"}}},
        {"[", {}, {{1, "[", "unbalanced square brackets"}}},
        {"]", {}, {{1, "]", "unbalanced square brackets"}}},
        {"shoes, $2", {{"shoes", KeywordMatchType::broad, Money("2.00", "USD")}}, {}},
        {"shoes, \u20AC2", {{"shoes", KeywordMatchType::broad, Money("2.00", "USD")}}, {}},
        {"shoes, \u00A32", {{"shoes", KeywordMatchType::broad, Money("2.00", "USD")}}, {}},
        {"shoes, 2", {{"shoes", KeywordMatchType::broad, Money("2.00", "USD")}}, {}},
        {"shoes, EXACT, exact", {exactDraft("shoes")}, {}},
        {"shoes\u200Dboots", {}, {{1, "shoes\u200Dboots", "contains control characters"}}},
        {"shoes\tboots", {broadDraft("shoes"), broadDraft("boots")}, {}},
    };
    for (const auto& example : cases) {
        // Names the input line in a failure message, since the rows share the same checks.
        SCOPED_TRACE(example.line);
        const auto result = parseKeywordText(example.line);
        EXPECT_EQ(result.keywords, example.keywords);
        EXPECT_EQ(result.rejected, example.rejected);
        EXPECT_TRUE(result.duplicates.empty());
    }
}

TEST(KeywordListParserExamples, LineNumbersCountBlankLinesAndCarriageReturnLineFeed) {
    const auto result = parseKeywordText("alpha\n\n;;, \nbeta\r\ngamma\u2028delta");
    EXPECT_EQ(result.keywords,
              (std::vector{broadDraft("alpha"), broadDraft("beta"), broadDraft("gamma"), broadDraft("delta")}));
    EXPECT_EQ(result.keywordLines, (std::vector<std::int64_t>{1, 4, 6, 7}));
}

TEST(KeywordListParserExamples, RepeatsAndExistingKeywords) {
    const auto repeats = parseKeywordText("Shoes\n\nshoes\nshoes, exact");
    EXPECT_EQ(repeats.keywords, (std::vector{broadDraft("Shoes"), exactDraft("shoes")}));
    ASSERT_EQ(repeats.duplicates.size(), 1u);
    EXPECT_EQ(repeats.duplicates[0], (KeywordDuplicate{3, "shoes", "Shoes", "shoes", KeywordMatchType::broad}));
    EXPECT_EQ(repeats.duplicateSkips(), (std::vector<SkippedLine>{{3, "shoes", KeywordMatchType::broad}}));

    const auto present = parseKeywordText("[shoes]\n[SHOES]\nshoes", {{"Shoes", "exact"}});
    EXPECT_EQ(present.alreadyInAdGroup, (std::vector{exactDraft("shoes")}));
    EXPECT_EQ(present.alreadyLines, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(present.alreadySkips(), (std::vector<SkippedLine>{{1, "shoes", KeywordMatchType::exact}}));
    ASSERT_EQ(present.duplicates.size(), 1u);
    EXPECT_EQ(present.duplicates[0].line, 2);
    EXPECT_EQ(present.duplicates[0].keptText, "shoes");
    EXPECT_EQ(present.duplicates[0].text, "SHOES");
    EXPECT_EQ(present.keywords, (std::vector{broadDraft("shoes")}));
    EXPECT_EQ(present.keywordLines, (std::vector<std::int64_t>{3}));
}

// The validator judges repeats by the keys the parse hands on, so each must be the key of its
// keyword, one per keyword in order, whatever the text's letter case, spacing or composition.
TEST(KeywordListParserExamples, KeysGoWithTheirKeywords) {
    // Six keywords go in and four stay: "boots" is already in the ad group, and the last "shoes"
    // repeats the first one as broad. The keys must skip the same two, or later indexes would
    // point at the wrong keyword.
    const auto parsed =
        parseKeywordText("Shoes\n  CAFE\u0301   cre\u0300me ,exact\n[\u904B\u52D5\u9774]; boots, 2\n[shoes]\nshoes",
                         {{"Boots", "broad"}});
    ASSERT_EQ(parsed.keywords.size(), 4u);
    ASSERT_EQ(parsed.keywordKeys.size(), parsed.keywords.size());
    for (std::size_t i = 0; i < parsed.keywords.size(); ++i) {
        SCOPED_TRACE(parsed.keywords[i].text);
        EXPECT_EQ(parsed.keywordKeys[i],
                  KeywordListParser::keywordKey(parsed.keywords[i].text, rawValue(parsed.keywords[i].matchType)));
    }
    // Shows the form of a key: cleaned, lowercased and composed text, a bar, then the match type.
    // The accents were typed as separate marks and come out as single characters.
    EXPECT_EQ(parsed.keywordKeys[1], "caf\u00E9 cr\u00E8me|EXACT");
    // Repeats never reach the list, so the parse vouches its keys distinct; a key added later
    // withdraws that.
    EXPECT_TRUE(parsed.keywordKeys.distinct());
    // Works on a copy so that the parse result keeps its own state. The added key lands at index
    // 4, after the four existing ones.
    KeywordKeyList more = parsed.keywordKeys;
    more.push_back(parsed.keywordKeys[0]);
    EXPECT_FALSE(more.distinct());
    EXPECT_EQ(more[4], more[0]);
}

TEST(KeywordListParserExamples, LengthLimitCountsCharactersAfterCleaning) {
    const std::string eighty(80, 'a');
    // The spaces at both ends are removed before counting, so 84 typed characters come down to the
    // 80 allowed.
    EXPECT_EQ(parseKeywordText("  " + eighty + "  ").keywords, (std::vector{broadDraft(eighty)}));
    const auto tooLong = parseKeywordText(eighty + "b");
    ASSERT_EQ(tooLong.rejected.size(), 1u);
    EXPECT_EQ(tooLong.rejected[0].reason, "longer than 80 characters (81)");

    // Eighty letters with a separate accent each make 160 code points and 240 bytes, yet they
    // count as 80 characters and pass. One more plain letter gives the 81 in the message.
    std::string accented;
    for (int i = 0; i < 80; ++i) accented += "e\u0301";
    EXPECT_EQ(parseKeywordText(accented).keywords.size(), 1u);
    EXPECT_EQ(parseKeywordText(accented + "e").rejected.at(0).reason, "longer than 80 characters (81)");
}

TEST(KeywordListParserClean, CollapsesWhiteSpaceAndLineBreaks) {
    EXPECT_EQ(KeywordListParser::clean("free\t  \ngames"), "free games");
    // An ideographic space, a no-break space and a paragraph separator are treated like ordinary
    // white space, both at the ends and between words.
    EXPECT_EQ(KeywordListParser::clean(" \u3000 a\u00A0b \u2029"), "a b");
    EXPECT_EQ(KeywordListParser::clean(" \t\n"), "");
}

TEST(KeywordListParserAmounts, LooksLikeAmount) {
    EXPECT_TRUE(KeywordListParser::looksLikeAmount("1.5"));
    EXPECT_TRUE(KeywordListParser::looksLikeAmount("$-2"));
    EXPECT_TRUE(KeywordListParser::looksLikeAmount("\u0663"));  // Arabic-Indic three
    // Looking like an amount is a looser test than being a valid bid. Text such as "1.2.3" has to
    // pass here so that it is reported as a bad bid instead of quietly becoming a keyword.
    EXPECT_TRUE(KeywordListParser::looksLikeAmount("1.2.3"));
    EXPECT_FALSE(KeywordListParser::looksLikeAmount("."));
    EXPECT_FALSE(KeywordListParser::looksLikeAmount("$"));
    // No exponents and at most one minus sign: text like this fails the test and so is not taken
    // for a bid.
    EXPECT_FALSE(KeywordListParser::looksLikeAmount("1e3"));
    EXPECT_FALSE(KeywordListParser::looksLikeAmount("--1"));
}

// Every ASCII character is a number or a control exactly when ICU says so.
TEST(KeywordListParserFastPaths, AsciiCharacterClassesMatchICU) {
    for (int c = 0; c < 0x80; ++c) {
        SCOPED_TRACE(c);
        const bool numeric = (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
        EXPECT_EQ(KeywordListParser::looksLikeAmount(std::string(1, static_cast<char>(c))), numeric);

        // The character sits between two letters so that trimming the ends cannot remove it before
        // it is checked.
        const std::string keyword = std::string("a") + static_cast<char>(c) + "b";
        // Calls build directly, because parse would first split the text at characters such as the
        // comma, the tab and the line feed.
        const auto built = KeywordListParser::build(keyword, {}, KeywordMatchType::broad, "USD", 80);
        const auto* reject = std::get_if<KeywordListParser::Reject>(&built);
        const bool control = u_charType(c) == U_CONTROL_CHAR || u_charType(c) == U_FORMAT_CHAR;
        const bool rejectedAsControl = reject && reject->reason == "contains control characters";
        // Tabs and line breaks are control characters to ICU, but cleaning turns them into spaces,
        // so they must not be rejected. A bracket is rejected for another reason and does not
        // count here.
        EXPECT_EQ(rejectedAsControl, control && !isSpaceOrLineBreak(c));
    }
}

// The shortcuts for text that is already clean and for ASCII keys change no answer.
TEST(KeywordListParserFastPaths, CleanTextAndKeysMatchTheGeneralPath) {
    const std::vector<std::string> texts = {
        "",
        " ",
        "running shoes",
        "Running  Shoes",
        " running shoes",
        "running shoes ",
        "running\tshoes",
        "running\nshoes",
        "running\u00A0shoes",
        "running\u3000shoes",
        "running\u2028shoes",
        "caf\u00E9 CR\u00C8ME",
        "CAFE\u0301",
        "\u904B\u52D5\u9774 \u30E9\u30F3\u30CB\u30F3\u30B0",
        "\u0130stanbul",
        "ab\x80"
        "cd",
        "caf\xC3",
        "a\xC0\xAF"
        "b",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        const std::string cleaned = KeywordListParser::clean(text);
        // The shortcut must agree in both directions. Calling untidy text clean would skip needed
        // work, and the next check makes sure that cleaning twice changes nothing more.
        EXPECT_EQ(KeywordListParser::isClean(text), cleaned == text);
        EXPECT_TRUE(KeywordListParser::isClean(cleaned));
        // Builds the key step by step, in the order clean, lowercase, compose, so a shortcut for
        // ASCII text cannot drift away from the general result.
        EXPECT_EQ(KeywordListParser::keywordKey(text, "EXACT"), composedText(unicodeLowercased(cleaned)) + "|EXACT");
    }
}

// Bid pieces repeated over a list are read once; every keyword gets what reading it alone gives.
TEST(KeywordListParserFastPaths, RepeatedBidsMatchReadingEachAlone) {
    // Four of these are valid bids and four are not, so three rounds give the 12 keywords and 12
    // rejections expected at the end.
    const std::vector<std::string> pieces = {"1.25", "$0.80", "1.505", "-1", "0", "2", "\u20AC2", "1.2.3"};
    std::string text;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Round and index make each keyword text unique. Otherwise the later rounds would be
            // dropped as repeats and their bids would go unchecked.
            text += "kw " + std::to_string(round) + " " + std::to_string(i) + ", " + pieces[i] + "\n";
        }
    }
    const auto result = parseKeywordText(text);
    std::vector<KeywordDraft> keywords;
    std::vector<KeywordRejection> rejected;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::string keyword = "kw " + std::to_string(round) + " " + std::to_string(i);
            const auto line = static_cast<std::int64_t>(round * pieces.size() + i + 1);
            // Reads the bid on its own, giving either an amount or the reason for refusing it.
            // Either way the parse of the whole list must match.
            auto bid = KeywordListParser::parseBid(pieces[i], "USD");
            if (auto* money = std::get_if<Money>(&bid)) {
                keywords.push_back({keyword, KeywordMatchType::broad, *money});
            } else {
                rejected.push_back({line, keyword + ", " + pieces[i], std::get<std::string>(bid)});
            }
        }
    }
    EXPECT_EQ(result.keywords, keywords);
    EXPECT_EQ(result.rejected, rejected);
    EXPECT_EQ(keywords.size(), 12u);
    EXPECT_EQ(rejected.size(), 12u);
}

// Text from anywhere: nothing crashes, every text is valid UTF-8 and lines stay paired.
TEST(KeywordListParserFuzz, HostileTextNeverBreaksTheResult) {
    std::string distinct;
    for (int i = 0; i < 100000; ++i) distinct += "kw" + std::to_string(i) + "\n";
    std::string copies;
    for (int i = 0; i < 100000; ++i) copies += "same keyword\n";
    std::string tooManyMarks;
    for (int i = 0; i < 80; ++i) tooManyMarks += "e\u0301";

    // The number is how many keywords must be kept, not how many lines or pieces go in.
    struct Case {
        std::string name;
        std::string text;
        std::size_t keywords;
    };
    // The long line is over the length limit and the right-to-left mark is a forbidden format
    // character, so both give no keyword. The two spellings of the accented word share a key and
    // count as one, while ill-formed bytes do not cost a keyword its place.
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"separators", ";;,,\t\t;,\t", 0},
        {"distinct lines", distinct, 100000},
        {"copies of one line", copies, 1},
        {"one long line", std::string(1000000, 'x'), 0},
        {"commas", std::string(100000, ','), 0},
        {"lone continuation byte",
         "ab\x80"
         "cd",
         1},
        {"cut sequence", "caf\xC3", 1},
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         1},
        {"hebrew and arabic", "\u05E0\u05E2\u05DC\u05D9\u05D9\u05DD\n\u0623\u062D\u0630\u064A\u0629", 2},
        {"right-to-left mark", "shoes\u200F", 0},
        {"combining marks", tooManyMarks, 1},
        {"brackets", "[\n]\n[]\n[[x]]\n]x[", 0},
        {"composed and decomposed", "caf\u00E9\ncafe\u0301", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = parseKeywordText(c.text);
        EXPECT_EQ(result.keywords.size(), c.keywords);
        EXPECT_EQ(result.keywordLines.size(), result.keywords.size());
        EXPECT_EQ(result.alreadyLines.size(), result.alreadyInAdGroup.size());
        for (const auto& draft : result.keywords) EXPECT_TRUE(isValidUTF8(draft.text));
        // Rejected text is handed back to be shown, so it has to be repaired to valid UTF-8 as
        // well, not just the text that is kept.
        for (const auto& rejection : result.rejected) {
            EXPECT_TRUE(isValidUTF8(rejection.raw));
            EXPECT_TRUE(isValidUTF8(rejection.reason));
        }
    }
}

TEST(KeywordListParserFuzz, IllFormedBytesBecomeReplacementCharacters) {
    // The literal is cut in two because a hex escape takes in all hex digits that follow, and "c"
    // and "d" are such digits.
    const auto result = parseKeywordText(
        "ab\x80"
        "cd");
    ASSERT_EQ(result.keywords.size(), 1u);
    EXPECT_EQ(result.keywords[0].text,
              "ab\uFFFD"
              "cd");
}

}  // namespace
}  // namespace zentor
