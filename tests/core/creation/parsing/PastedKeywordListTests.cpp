/*
 * Runs pasted lists through the parser and then through CreationValidator, and compares both
 * outcomes in full and in order. The parser's keywords and keys are put into a plan for an
 * existing ad group, and the validator reports the problems it finds there. Keywords and keys have
 * to be passed on together and unsorted, since they are paired by index. The table covers mixed
 * lists, and the last test covers the limit on keywords per ad group.
 */
#include "ZentorCore/creation/CreationValidator.h"
#include "ZentorCore/creation/KeywordListParser.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

// A pasted list, the keywords its ad group already holds, and everything the parse and then
// the validator (the list planned into that ad group) must give, each list in its order.
struct PastedList {
    std::string what;
    std::string text;
    std::vector<ExistingKeywordRef> existing;
    // The parser's limit, which a case may raise. The validator does not receive it and applies
    // its own.
    int maxLength = CreationLimits::maxKeywordLength;
    std::vector<KeywordDraft> keywords;
    // Pairs with keywords by index. Two keywords from one line repeat its number.
    std::vector<std::int64_t> keywordLines;
    std::vector<KeywordRejection> rejected;
    // Holds repeats of keywords seen earlier in the text, including those that were themselves set
    // aside as already in the ad group.
    std::vector<KeywordDuplicate> duplicates;
    std::vector<KeywordDraft> already;
    // Pairs with already by index, as keywordLines does with keywords.
    std::vector<std::int64_t> alreadyLines;
    std::vector<std::string> problems;
};

KeywordDraft broad(std::string text, std::optional<Money> bid = std::nullopt) {
    return {std::move(text), KeywordMatchType::broad, std::move(bid)};
}
KeywordDraft exact(std::string text, std::optional<Money> bid = std::nullopt) {
    return {std::move(text), KeywordMatchType::exact, std::move(bid)};
}
Money usd(const char* amount) { return Money(amount, "USD"); }

// The problems the validator finds in a plan that adds the keywords to an existing ad group
// of a campaign with a daily budget of $1.50.
std::vector<std::string> problemsAdding(const KeywordParseResult& parsed, std::int64_t existingCount) {
    CreationPlan plan;
    plan.existingCampaign = ExistingCampaignRef{1, "Old", Money("1.50", "USD")};
    PlannedAdGroup group;
    group.draft.name = "Main";
    // Puts the group in the plan as one that already exists, matching the existing campaign above,
    // so its present keywords count towards the limit.
    group.existingId = 2;
    group.existingKeywordCount = existingCount;
    group.keywords = parsed.keywords;
    // The keys must come from the same parse as the keywords, because the validator judges repeats
    // by them.
    group.keywordKeys = parsed.keywordKeys;
    plan.adGroups.push_back(std::move(group));
    return CreationValidator::plan(plan, std::string("USD"));
}

// Zero times gives an empty string.
std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The whole result of a parse and its validation, for lists that mix the cases a paste meets:
// what is kept, taken as a repeat, found in the ad group or rejected, on which line and in
// which order, must not move when the parse is made faster.
TEST(PastedKeywordList, ParseAndValidationGiveTheSameResultInOrder) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    const std::string eighty(80, 'a');
    const std::string accented80 = repeated("e\u0301", 80);
    // Has 85 characters as typed. Cleaning drops the ends and shrinks the gap to one space,
    // leaving 40 + 1 + 39 = 80, just within the limit.
    const std::string spaced80 = "  " + std::string(40, 'b') + "   " + std::string(39, 'b') + " ";
    const std::vector<PastedList> cases = {
        {"repeats in other letter cases, spacing and composition; keywords the ad group holds",
         "Shoes\nshoes\nSHOES, exact\n[shoes]\n caf\u00E9  cr\u00E8me , 2\nCAFE\u0301 CRE\u0300ME\nboots\n"
         "BOOTS; Boots, broad",
         {{"Boots", "broad"}},
         CreationLimits::maxKeywordLength,
         {broad("Shoes"), exact("SHOES"), broad("caf\u00E9 cr\u00E8me", usd("2.00"))},
         {1, 3, 5},
         {},
         {{2, "shoes", "Shoes", "shoes", KeywordMatchType::broad},
          {4, "[shoes]", "SHOES", "shoes", KeywordMatchType::exact},
          {6, "CAFE\u0301 CRE\u0300ME", "caf\u00E9 cr\u00E8me", "CAFE\u0301 CRE\u0300ME", KeywordMatchType::broad},
          {8, "BOOTS", "boots", "BOOTS", KeywordMatchType::broad},
          {8, "Boots, broad", "boots", "Boots", KeywordMatchType::broad}},
         {broad("boots")},
         {7},
         {"The bid for \"caf\u00E9 cr\u00E8me\" ($2.00) is higher than the campaign's daily budget ($1.50)."}},
        {"lengths counted in characters after cleaning",
         eighty + "\n" + eighty + "a\n" + spaced80 + "\n" + accented80 + "\n" + accented80 + "e",
         {},
         CreationLimits::maxKeywordLength,
         {broad(eighty), broad(std::string(40, 'b') + " " + std::string(39, 'b')), broad(accented80)},
         {1, 3, 4},
         {{2, eighty + "a", "longer than 80 characters (81)"}, {5, accented80 + "e", "longer than 80 characters (81)"}},
         {},
         {},
         {},
         {}},
        {"a parse that allows longer keywords leaves the length to the validator, whose own problems come first",
         std::string(81, 'x') + ", 3\nshort, 9\n" + std::string(101, 'y'),
         {},
         100,
         {broad(std::string(81, 'x'), usd("3.00")), broad("short", usd("9.00"))},
         {1, 2},
         {{3, std::string(101, 'y'), "longer than 100 characters (101)"}},
         {},
         {},
         {},
         {"\"" + std::string(81, 'x') + "\" is longer than 80 characters.",
          "The bid for \"" + std::string(81, 'x') + "\" ($3.00) is higher than the campaign's daily budget ($1.50).",
          "The bid for \"short\" ($9.00) is higher than the campaign's daily budget ($1.50)."}},
        {"bad characters, brackets inside the text, other spaces, ill-formed bytes",
         "bell\aringer\nshoes\u200Dboots\nsho[e]s\n]x[\n[shoes\nshoes\u00A0\u3000boots\nab\x80"
         "cd\ncaf\xC3",
         {},
         CreationLimits::maxKeywordLength,
         {broad("shoes boots"), broad("ab\uFFFDcd"), broad("caf\uFFFD")},
         {6, 7, 8},
         {{1, "bell\aringer", "contains control characters"},
          {2, "shoes\u200Dboots", "contains control characters"},
          {3, "sho[e]s", "square brackets only go around the whole keyword"},
          {4, "]x[", "square brackets only go around the whole keyword"},
          {5, "[shoes", "unbalanced square brackets"}},
         {},
         {},
         {},
         {}},
        {"blank lines, lone separators and every line break count as lines",
         "\n  \n;;\n , ;\nalpha\r\n\r\nbeta\u2028gamma\u0085delta\vepsilon\n\t\n[ ]\n[]\nzeta",
         {},
         CreationLimits::maxKeywordLength,
         {broad("alpha"), broad("beta"), broad("gamma"), broad("delta"), broad("epsilon"), broad("zeta")},
         {5, 9, 10, 11, 12, 16},
         {},
         {},
         {},
         {},
         {}},
        {"spaces beyond ASCII around pieces and inside keywords; texts that clean to ASCII",
         "\u3000shoes\u00A0,\u2003exact\u3000\nSHOES ;\u2003boots\u3000\u00A0\ncaf\u00E9\u3000cr\u00E8me\n"
         "\u00A0CAF\u00C9 CR\u00C8ME\u3000, broad\nrun\u00A0fast\nRUN FAST",
         {},
         CreationLimits::maxKeywordLength,
         {exact("shoes"), broad("SHOES"), broad("boots"), broad("caf\u00E9 cr\u00E8me"), broad("run fast")},
         {1, 2, 2, 3, 5},
         {},
         {{4, "CAF\u00C9 CR\u00C8ME, broad", "caf\u00E9 cr\u00E8me", "CAF\u00C9 CR\u00C8ME", KeywordMatchType::broad},
          {6, "RUN FAST", "run fast", "RUN FAST", KeywordMatchType::broad}},
         {},
         {},
         {}},
        {"match types from brackets and words, bids after them",
         "[exact one]\nplain one\nbroad one, EXACT\nexact two, Broad, 1.5\n[both], broad\nmixed, exact, broad\n"
         "[same], exact\nexact\none, two, exact\nbid twice, 1, 2",
         {},
         CreationLimits::maxKeywordLength,
         {exact("exact one"), broad("plain one"), exact("broad one"), broad("exact two", usd("1.50")), exact("same"),
          broad("exact"), broad("one"), exact("two")},
         {1, 2, 3, 4, 7, 8, 9, 9},
         {{5, "[both], broad", "two different match types for one keyword"},
          {6, "mixed, exact, broad", "two different match types for one keyword"},
          {10, "bid twice, 1, 2", "two bids for one keyword"}},
         {},
         {},
         {},
         {}},
    };
    for (const PastedList& c : cases) {
        SCOPED_TRACE(c.what);
        // The length limit comes from the case. With 100 allowed, 81 letters get through the
        // parser and are then reported by the validator, while 101 letters are rejected here and
        // never reach it.
        const KeywordParseResult parsed =
            KeywordListParser::parse(c.text, KeywordMatchType::broad, "USD", c.existing, c.maxLength);
        // Whole lists are compared, so a keyword that moves, changes its bid or ends up in another
        // list is caught as well as a missing one.
        EXPECT_EQ(parsed.keywords, c.keywords);
        EXPECT_EQ(parsed.keywordLines, c.keywordLines);
        EXPECT_EQ(parsed.rejected, c.rejected);
        EXPECT_EQ(parsed.duplicates, c.duplicates);
        EXPECT_EQ(parsed.alreadyInAdGroup, c.already);
        EXPECT_EQ(parsed.alreadyLines, c.alreadyLines);
        // Has to stop the test when the sizes differ, since the loop below reads both lists with
        // one index.
        ASSERT_EQ(parsed.keywordKeys.size(), parsed.keywords.size());
        for (std::size_t i = 0; i < parsed.keywords.size(); ++i) {
            // Works the key out again from the kept text and match type, so a key made from the
            // raw line, or left behind by a skipped keyword, would show.
            EXPECT_EQ(parsed.keywordKeys[i],
                      KeywordListParser::keywordKey(parsed.keywords[i].text, rawValue(parsed.keywords[i].matchType)));
        }
        // Each case counts as many existing keywords as it lists. The bid of 1.50 in the last case
        // equals the daily budget and gives no problem, because a bid must be higher to be
        // reported.
        EXPECT_EQ(problemsAdding(parsed, static_cast<std::int64_t>(c.existing.size())), c.problems);
    }
}

// The limit on keywords per ad group counts the ones it holds: its problem follows the
// keywords' own and comes before those against the budget.
TEST(PastedKeywordList, TheAdGroupLimitCountsTheKeywordsItHolds) {
    const ScopedICULocale locale("en_US");
    // Gives two keywords: one of 81 letters, let through by the raised limit of 100, and one whose
    // bid of 2.00 is above the 1.50 budget. Each causes a problem of its own, so the place of the
    // ad group's problem between them can be seen.
    const KeywordParseResult parsed =
        KeywordListParser::parse(std::string(81, 'x') + "\nshoes, 2", KeywordMatchType::broad, "USD", {}, 100);
    const std::string tooLong = "\"" + std::string(81, 'x') + "\" is longer than 80 characters.";
    const std::string overBudget = "The bid for \"shoes\" ($2.00) is higher than the campaign's daily budget ($1.50).";
    const std::string overLimit = "That would make more than 5000 keywords in one ad group.";
    // 4998 held plus 2 new ones make exactly 5000, which is still allowed.
    EXPECT_EQ(problemsAdding(parsed, 4998), (std::vector<std::string>{tooLong, overBudget}));
    // One more held keyword makes 5001, so the limit is reported between the two problems that
    // were there before.
    EXPECT_EQ(problemsAdding(parsed, 4999), (std::vector<std::string>{tooLong, overLimit, overBudget}));
}

}  // namespace
}  // namespace zentor
