/*
 * Pins the sentences and labels that explain raises, skipped keywords and manual edits, along with
 * the choice of the limit that held a raise back. Helpers build policies and bid changes from
 * short literals, and the RaiseExplain functions turn them into text. For limits, BidAdvisor first
 * proposes a bid and RaiseExplain::cap then works out from the same inputs what restrained it. The
 * fixtures set the locale for each test, because the expected money texts depend on it.
 */
#include "ZentorCore/bids/BidAdvisor.h"
#include "ZentorCore/bids/BidEdit.h"
#include "ZentorCore/bids/BidHistoryText.h"
#include "ZentorCore/bids/RaiseExplain.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

using namespace zentor;

namespace {

// The text must parse, since the result is dereferenced without a check.
Decimal explainDec(const char* text) { return *Decimal::parse(text); }

// Null becomes an empty optional, which the cases use for no limit, no suggested bid or no typed
// value.
std::optional<Decimal> explainOptDec(const char* text) { return text ? std::optional(explainDec(text)) : std::nullopt; }

// A null maxBid means no ceiling and a null maxIncrease means no limit per run.
BidPolicy explainPolicy(const char* step, const char* maxBid, const char* maxIncrease, std::int64_t minPopularity = 1) {
    return BidPolicy(explainDec(step), explainOptDec(maxBid), explainOptDec(maxIncrease), minPopularity);
}

// Every change gets the same keyword id and no countries; the tests vary just the amounts and the
// currency.
BidChange explainChange(const char* oldAmount, const char* newAmount, const char* currency = "USD") {
    return BidChange{1, "kw", "EXACT", 1, 2, {}, Money(oldAmount, currency), Money(newAmount, currency), "r"};
}

// Money reads as in the United States in every case here.
class RaiseExplainTest : public ::testing::Test {
    // A member is built before the test body and destroyed after it, so the locale holds for the
    // whole of each test.
    ScopedICULocale locale_{"en_US"};
};

// Inherits the locale and gives the edit sentences a suite name of their own.
class BidEditSentenceTest : public RaiseExplainTest {};

}  // namespace

TEST_F(RaiseExplainTest, Numbers) {
    // Whole numbers print without decimals and others with one. The last value, 10 to the power
    // 20, is too large for a 64-bit integer: it keeps all its digits but ends in ".0", unlike the
    // smaller whole numbers.
    const std::pair<const char*, const char*> cases[] = {
        {"10", "10"},      {"30", "30"}, {"12.5", "12.5"}, {"0.25", "0.2"},  // "%.1f" of the double 0.25
        {"33.33", "33.3"}, {"-5", "-5"}, {"0", "0"},       {"100000000000000000000", "100000000000000000000.0"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(RaiseExplain::number(explainDec(value)), text);
    }
}

TEST_F(RaiseExplainTest, PolicySentence) {
    // With both limits set, the two "never" clauses are joined by "and", ceiling first. The cases
    // below drop one or both: a missing ceiling adds "No ceiling.", while a missing run limit is
    // not mentioned.
    EXPECT_EQ(RaiseExplain::sentence(explainPolicy("10", "2", "30"), "USD"),
              "Each keyword's bid goes up 10%, but never above $2.00 and never more than 30% in one run. "
              "Only keywords with popularity 1 or higher.");
    EXPECT_EQ(RaiseExplain::sentence(explainPolicy("10", nullptr, nullptr), "USD"),
              "Each keyword's bid goes up 10%. No ceiling. Only keywords with popularity 1 or higher.");
    EXPECT_EQ(RaiseExplain::sentence(explainPolicy("10", nullptr, "30"), "USD"),
              "Each keyword's bid goes up 10%, but never more than 30% in one run. No ceiling. "
              "Only keywords with popularity 1 or higher.");
    // The ceiling "1.5" is shown as money with two decimals, while the step keeps its single one.
    EXPECT_EQ(RaiseExplain::sentence(explainPolicy("12.5", "1.5", nullptr, 3), "EUR"),
              "Each keyword's bid goes up 12.5%, but never above €1.50. Only keywords with popularity 3 or higher.");
}

TEST_F(RaiseExplainTest, WhichLimitHeldTheRaise) {
    // suggested may be null. policy goes to both the advisor and the explanation, and label is
    // empty when no limit applied.
    struct Case {
        const char* current;
        const char* suggested;
        BidPolicy policy;
        const char* proposal;  // what the advisor proposes
        BidCap cap;
        std::optional<std::string> label;
    };
    // Without a suggestion the target is 1.00 plus 10%, or 1.10, so a ceiling of 1.05 or a run
    // limit of 5% holds it at 1.05. A suggested 2.00 aims higher: 50% per run stops it at 1.50,
    // and 33.33% gives 1.3333, hence 1.33, which is under the 1.80 ceiling. When the limits equal
    // the 1.10 target, nothing was held back.
    const Case cases[] = {
        {"1.00", nullptr, explainPolicy("10", "1.05", nullptr), "1.05", BidCap::ceiling(explainDec("1.05")),
         "Capped at $1.05"},
        {"1.00", nullptr, explainPolicy("10", nullptr, "5"), "1.05", BidCap::perRun(explainDec("5")), "Capped +5%"},
        {"1.00", nullptr, explainPolicy("10", "1.05", "5"), "1.05", BidCap::ceiling(explainDec("1.05")),
         "Capped at $1.05"},  // a tie goes to the ceiling
        {"1.00", nullptr, explainPolicy("10", "0.80", nullptr), "1.00", BidCap::ceiling(explainDec("0.80")),
         "Capped at $0.80"},  // held at the current bid
        {"1.00", nullptr, explainPolicy("10", "1.239", nullptr), "1.10", BidCap::none(), std::nullopt},
        {"1.00", "2.00", explainPolicy("10", "1.239", nullptr), "1.23", BidCap::ceiling(explainDec("1.23")),
         "Capped at $1.23"},  // the ceiling is rounded down to cents
        {"1.00", "2.00", explainPolicy("10", "5", "50"), "1.50", BidCap::perRun(explainDec("50")), "Capped +50%"},
        {"1.00", "2.00", explainPolicy("10", "1.80", "33.33"), "1.33", BidCap::perRun(explainDec("33.33")),
         "Capped +33.3%"},
        {"1.00", nullptr, explainPolicy("10", "1.10", "10"), "1.10", BidCap::none(), std::nullopt},  // not held back
        {"1.00", nullptr, explainPolicy("10", nullptr, nullptr), "1.10", BidCap::none(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " -> " + c.proposal);
        // The advisor's own result is passed on to cap, so the two must agree on rounding and on
        // which limit is tighter.
        const auto proposal = BidAdvisor::proposedBid(explainDec(c.current), explainOptDec(c.suggested), c.policy);
        ASSERT_TRUE(proposal.has_value());
        EXPECT_EQ(*proposal, explainDec(c.proposal));
        const BidCap cap = RaiseExplain::cap(explainDec(c.current), explainOptDec(c.suggested), *proposal, c.policy);
        EXPECT_EQ(cap, c.cap);
        EXPECT_EQ(cap.label("USD"), c.label);
    }

    // Without a positive current bid there is nothing to hold back.
    EXPECT_EQ(RaiseExplain::cap(Decimal(0), std::nullopt, Decimal(0), explainPolicy("10", "0.5", "5")), BidCap::none());
}

TEST_F(RaiseExplainTest, ChangeTexts) {
    struct Case {
        const char* oldAmount;
        const char* newAmount;
        const char* text;
    };
    // Decreases use the minus sign U+2212, not a hyphen. A bid raised from 0 has no base for a
    // percentage, so that part is left out. "1.5" and "1.50" are equal by value. From 3.00 to 3.01
    // is a third of a percent, which rounds to 0 but keeps its plus sign.
    const Case cases[] = {
        {"1.00", "1.25", "+$0.25 (+25%)"}, {"1.00", "0.90", "\u2212$0.10 (\u221210%)"},
        {"0", "0.50", "+$0.50"},           {"1.5", "1.50", "No change"},
        {"0.40", "0.41", "+$0.01 (+3%)"},  // 2.5 % rounds away from zero
        {"3.00", "3.01", "+$0.01 (+0%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RaiseExplain::changeText(Money(c.oldAmount, "USD"), Money(c.newAmount, "USD")), c.text);
    }
    // The symbol comes from the new bid, and the amounts are subtracted as plain numbers.
    EXPECT_EQ(RaiseExplain::changeText(Money("1.00", "USD"), Money("1.10", "EUR")), "+€0.10 (+10%)");
}

TEST_F(RaiseExplainTest, SkipReasons) {
    struct Case {
        bool hasBid;
        RankVerdict verdict;
        std::optional<std::int64_t> popularity;
        std::int64_t minPopularity;
        const char* reason;
    };
    // An absent popularity counts as 0: it passes a minimum of 0 and reaches the limit text, but
    // fails a minimum of 1. A keyword that has a bid, is not leading and is popular enough can
    // only be at its limit, so that is the text for what remains.
    const Case cases[] = {
        {false, RankVerdict::behind(3), 5, 1, "No bid to raise"},
        {true, RankVerdict::leading(), 5, 1, "Already leading"},
        {true, RankVerdict::noData(), 5, 1, "Already leading"},
        {true, RankVerdict::behind(3), 3, 1, "Already at its limit"},
        {true, RankVerdict::lowShare(), std::nullopt, 0, "Already at its limit"},
        {true, RankVerdict::behind(2), std::nullopt, 1, "Popularity 0 is below 1"},
        {true, RankVerdict::lowShare(), 1, 3, "Popularity 1 is below 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        KeywordRankStatus status;
        status.keywordId = 1;
        // Otherwise currentBid stays empty, which is what the first case needs.
        if (c.hasBid) status.currentBid = Money("1.00", "USD");
        status.verdict = c.verdict;
        status.popularity = c.popularity;
        EXPECT_EQ(RaiseExplain::skipReason(status, explainPolicy("10", nullptr, nullptr, c.minPopularity)), c.reason);
    }
}

TEST_F(RaiseExplainTest, TotalsPerTapAndFooter) {
    // Amounts are summed per currency and not per keyword: 0.10 + 0.10 in USD and 0.05 + 0.05 in
    // EUR. USD stands first, as in the input.
    EXPECT_EQ(RaiseExplain::totalPerTap({explainChange("1.00", "1.10"), explainChange("2.00", "2.05", "EUR"),
                                         explainChange("0.50", "0.60"), explainChange("1.00", "1.05", "EUR")}),
              "+$0.20/tap · +€0.10/tap");
    // A currency whose changes cancel out is left out; so is every one when nothing is left.
    EXPECT_EQ(RaiseExplain::totalPerTap({explainChange("1.00", "1.10", "GBP"), explainChange("1.00", "0.90", "GBP"),
                                         explainChange("1.00", "0.90")}),
              "\u2212$0.10/tap");
    // A net change of zero gives no text at all, not "+$0.00/tap".
    EXPECT_FALSE(RaiseExplain::totalPerTap({explainChange("1.00", "1.10"), explainChange("1.10", "1.00")}));
    EXPECT_FALSE(RaiseExplain::totalPerTap({}));

    // The bid count is an argument of its own and is not taken from the list of changes. An empty
    // total and a skip count of 0 drop out with their separators, and 0 takes the plural.
    EXPECT_EQ(RaiseExplain::footerSummary(1, 0, {}), "1 bid will change");
    EXPECT_EQ(RaiseExplain::footerSummary(3, 2, {explainChange("1.00", "1.40")}),
              "3 bids will change · total +$0.40/tap · 2 skipped");
    EXPECT_EQ(RaiseExplain::footerSummary(0, 1, {}), "0 bids will change · 1 skipped");
}

TEST_F(RaiseExplainTest, RecentRaiseTexts) {
    // With nothing found there is no text, so a caller must handle the empty result.
    EXPECT_FALSE(RaiseExplain::recentFoundText(0));
    EXPECT_EQ(RaiseExplain::recentFoundText(1), "· 1 found");
    EXPECT_EQ(RaiseExplain::recentSkipShort, "Raised recently, skipped");
    EXPECT_EQ(RaiseExplain::recentSkipHelp,
              "A raise needs a few days before rank and share show its effect. Skipping avoids raising the same "
              "keyword twice before the numbers catch up.");

    // A single keyword gets its own opening words; the second argument fills in both mentions of
    // the days.
    EXPECT_EQ(RaiseExplain::allRecentSkippedHint(1, 7),
              "The only keyword to raise was raised in the last 7 days, so nothing is left. "
              "Turn off \u201CSkip keywords raised in the last 7 days\u201D to include them.");
    const std::string many = RaiseExplain::allRecentSkippedHint(4, 3);
    // Finding the text at position 0 means that the hint starts with it.
    EXPECT_EQ(many.rfind("All 4 keywords to raise were raised in the last 3 days", 0), 0u) << many;
    // The hint must name the switch exactly as it is labelled.
    EXPECT_NE(many.find("\u201C" + BidHistoryText::skipToggleLabel(3) + "\u201D"), std::string::npos) << many;
}

TEST_F(BidEditSentenceTest, OnePerModeAndValue) {
    struct Case {
        BidEditMode mode;
        const char* value;
        const char* text;
    };
    // A null value means that nothing has been entered yet. 1.005 rounds up to 1.01. A zero change
    // has its own sentence without the rounding note, and for negative values "down" carries the
    // sign, so the number is shown without a minus.
    const Case cases[] = {
        {BidEditMode::setTo, nullptr,
         "Choose how to change the bids, then enter a value. New bids are rounded to cents."},
        {BidEditMode::setTo, "1.005", "Each selected keyword's bid is set to $1.01. New bids are rounded to cents."},
        {BidEditMode::percent, "0", "A change of 0% leaves every bid as it is."},
        {BidEditMode::percent, "-5", "Each keyword's bid goes down 5%. New bids are rounded to cents."},
        {BidEditMode::percent, "12.5", "Each keyword's bid goes up 12.5%. New bids are rounded to cents."},
        {BidEditMode::amount, "0", "A change of 0 leaves every bid as it is."},
        {BidEditMode::amount, "0.2", "Each keyword's bid goes up by $0.20. New bids are rounded to cents."},
        {BidEditMode::amount, "-0.05", "Each keyword's bid goes down by $0.05. New bids are rounded to cents."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BidEdit::sentence(c.mode, explainOptDec(c.value), "USD"), c.text);
    }
}
