/*
 * Covers the reading of what a user types into the creation form, and the check of new negatives
 * against existing keywords. CreationForm turns text into amounts, country codes and negative
 * keywords, and sorts each unusable line into rejected, repeated or already present with its line
 * number. NegativeConflicts then compares negatives with keywords and reports which ones would be
 * blocked. Both sides ignore case, so differently typed texts still meet.
 */
#include "ZentorCore/creation/CreationForm.h"
#include "ZentorCore/creation/NegativeConflicts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

TEST(CreationFormAmounts, TypedTexts) {
    // A currency sign is accepted only in front, and a comma is read as the decimal point. So
    // "1,000" means 1, not a thousand, and "1.000,50" has two points and is refused. Trailing
    // zeros disappear, turning "12,50" into 12.5. A minus passes, so the caller has to check the
    // range.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"$5", "5"},
        {"\u20AC 12,50", "12.5"},
        {"\u00A3"
         "0.99",
         "0.99"},
        {"1,5", "1.5"},
        {"1,000", "1"},
        {"1.000,50", std::nullopt},
        {"12.34.56", std::nullopt},
        {"12 EUR", std::nullopt},
        {"-3", "-3"},
        {"$", std::nullopt},
        {"", std::nullopt},
        {"5 $", std::nullopt},
        {" \n7\n ", "7"},
        {"1,2,3", std::nullopt},
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        const auto amount = CreationForm::parseAmount(typed);
        // Stops the test at the first wrong presence, so the amount below is never dereferenced
        // while empty.
        ASSERT_EQ(amount.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(amount->toString(), *expected);
        }
    }
}

TEST(CreationFormCountries, TypedTexts) {
    using Codes = std::vector<std::string>;
    EXPECT_EQ(CreationForm::parseCountries("us, de;FR  gb"), (Codes{"US", "DE", "FR", "GB"}));
    EXPECT_EQ(CreationForm::parseCountries("us US Us"), (Codes{"US"}));
    EXPECT_EQ(CreationForm::parseCountries(""), Codes{});
    // Codes are split and upper-cased but not checked, so the three-letter "usa" comes through as
    // USA and must be judged later.
    EXPECT_EQ(CreationForm::parseCountries("usa\tjp\nus"), (Codes{"USA", "JP", "US"}));
}

TEST(CreationFormNegatives, BidsAreRefusedAndRejectionsSortedByLine) {
    const auto withBid = CreationForm::parseNegatives("free, 0.50", KeywordMatchType::broad, {});
    EXPECT_TRUE(withBid.negatives.empty());
    // The number is recognised as a bid and refused, rather than becoming part of the keyword
    // text.
    EXPECT_EQ(withBid.rejected,
              (std::vector<KeywordRejection>{{1, "free", "a negative keyword has no bid; remove the number"}}));

    const auto twoBids = CreationForm::parseNegatives("free, 1, 2", KeywordMatchType::broad, {});
    ASSERT_EQ(twoBids.rejected.size(), 1u);
    // Two numbers are reported as two bids; that reason takes precedence over the one about
    // negatives having no bid.
    EXPECT_EQ(twoBids.rejected[0].reason, "two bids for one keyword");

    const auto ordered = CreationForm::parseNegatives("cheap\nfree, 1\nx\ny\n[bad\nok", KeywordMatchType::exact, {});
    ASSERT_EQ(ordered.rejected.size(), 2u);
    EXPECT_EQ(ordered.rejected[0].line, 2);
    EXPECT_EQ(ordered.rejected[1].line, 5);
    EXPECT_EQ(ordered.negatives.size(), 4u);
    EXPECT_EQ(ordered.negatives[0], (NegativeKeywordDraft{"cheap", KeywordMatchType::exact}));
}

TEST(CreationFormNegatives, PresentAndRepeatedNegatives) {
    const auto result =
        CreationForm::parseNegatives("free\ncheap, 2\nFREE\ngratis", KeywordMatchType::broad, {{"gratis", "BROAD"}});
    EXPECT_EQ(result.negatives, (std::vector<NegativeKeywordDraft>{{"free", KeywordMatchType::broad}}));
    EXPECT_EQ(result.alreadyThere, (std::vector<NegativeKeywordDraft>{{"gratis", KeywordMatchType::broad}}));
    EXPECT_EQ(result.alreadyThereLines, (std::vector<std::int64_t>{4}));
    EXPECT_EQ(result.duplicateSkips(), (std::vector<SkippedLine>{{3, "FREE", KeywordMatchType::broad}}));
    EXPECT_EQ(result.alreadySkips(), (std::vector<SkippedLine>{{4, "gratis", KeywordMatchType::broad}}));
}

TEST(NegativeConflictsFind, ExactAndBroadNegatives) {
    const std::vector<ExistingKeywordRef> keywords = {
        {"Free  Games", "EXACT"}, {"free games online", "BROAD"}, {"paid", "Exact"}};
    struct Case {
        NegativeKeywordDraft negative;
        std::vector<std::string> blocked;
    };
    // An exact negative needs the same text, ignoring case and repeated blanks. A broad one needs
    // all of its words in the keyword, in any order: "online games free" misses "Free  Games" for
    // lack of "online", and the extra "x" blocks nothing. A blank negative has no words and must
    // not count as matching everything.
    const std::vector<Case> cases = {
        {{"free games", KeywordMatchType::exact}, {"Free  Games"}},
        {{"free", KeywordMatchType::broad}, {"Free  Games", "free games online"}},
        {{"games free", KeywordMatchType::broad}, {"Free  Games", "free games online"}},
        {{"online games free", KeywordMatchType::broad}, {"free games online"}},
        {{"free free games games online x", KeywordMatchType::broad}, {}},
        {{"   ", KeywordMatchType::broad}, {}},
        {{"PAID", KeywordMatchType::exact}, {"paid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.negative.text);
        std::vector<std::string> blocked;
        // Passes one negative at a time, so the collected texts belong to that row alone and
        // follow the keyword order.
        for (const auto& conflict : NegativeConflicts::find({c.negative}, keywords)) {
            EXPECT_EQ(conflict.negative, c.negative);
            blocked.push_back(conflict.keywordText);
        }
        EXPECT_EQ(blocked, c.blocked);
    }
}

TEST(NegativeConflictsFind, OrderRepeatsAndBlockingCount) {
    // The third keyword repeats the first apart from the case of its match type, and "Games" below
    // repeats "games"; neither may add a conflict.
    const std::vector<ExistingKeywordRef> keywords = {{"b games", "EXACT"}, {"a games", "BROAD"}, {"b games", "exact"}};
    const std::vector<NegativeKeywordDraft> negatives = {{"zzz", KeywordMatchType::broad},
                                                         {"games", KeywordMatchType::broad},
                                                         {"Games", KeywordMatchType::broad},
                                                         {"a games", KeywordMatchType::exact}};
    const auto conflicts = NegativeConflicts::find(negatives, keywords);
    ASSERT_EQ(conflicts.size(), 3u);
    // Conflicts follow the order of the negatives, then that of the keywords, and are not sorted
    // by text: "b games" comes before "a games".
    EXPECT_EQ(conflicts[0], (NegativeConflict{{"games", KeywordMatchType::broad}, "b games", "EXACT"}));
    EXPECT_EQ(conflicts[1], (NegativeConflict{{"games", KeywordMatchType::broad}, "a games", "BROAD"}));
    // The keyword's own match type does not protect it, as an exact negative blocks a broad
    // keyword with the same text.
    EXPECT_EQ(conflicts[2], (NegativeConflict{{"a games", KeywordMatchType::exact}, "a games", "BROAD"}));
    // Counts negatives, not conflicts: "games" appears in two of the three but counts once, and
    // "zzz" blocks nothing.
    EXPECT_EQ(NegativeConflicts::blockingNegativeCount(conflicts), 2u);
    EXPECT_EQ(NegativeConflicts::blockingNegativeCount({}), 0u);
    EXPECT_EQ(negativeConflictHeadline(1), "1 of these would stop your own keywords from showing");
    EXPECT_EQ(negativeConflictHeadline(12), "12 of these would stop your own keywords from showing");
}

TEST(NegativeConflictsFind, ComposedAndDecomposedTextsMatch) {
    // One text writes the accented letter as "e" plus a combining mark, the other as a single
    // character. Comparing bytes would miss the match, so the texts must be brought to one Unicode
    // form as well as one case.
    const auto conflicts = NegativeConflicts::find({{"cafe\u0301", KeywordMatchType::exact}}, {{"Caf\u00E9", "EXACT"}});
    EXPECT_EQ(conflicts.size(), 1u);
}

}  // namespace
}  // namespace zentor
