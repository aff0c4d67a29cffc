/*
 * Pins how typed text, an edit mode and a list of keyword targets become a plan of new bids.
 * BidEdit::parse turns the text into a decimal, and BidEdit::plan applies it to the targets,
 * giving one row per keyword with a new bid and its warnings. The summary, the list of changes and
 * the largest increase are then read from that plan. The helpers fix currency, campaign and
 * country so that cases differ only in keyword, bid, mode and value.
 */
#include "ZentorCore/bids/BidEdit.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

using namespace zentor;

namespace {

// Dereferences the parse result unchecked, so pass only text that is a valid decimal.
Decimal editDec(const char* text) { return *Decimal::parse(text); }

// A null current leaves the target without a bid. The id also makes the text, such as "kw4", which
// the largest-increase sentence prints.
BidTarget editTarget(std::int64_t keywordId, const char* current, bool inherited = false) {
    BidTarget target;
    target.keywordId = keywordId;
    target.text = "kw" + std::to_string(keywordId);
    target.matchType = "EXACT";
    target.campaignId = 1;
    target.adGroupId = 2;
    target.countries = {"US"};
    if (current) target.current = Money(current, "USD");
    target.inherited = inherited;
    return target;
}

// EXPECT_EQ records a wrong row count but carries on; at(0) then throws on an empty plan instead
// of reading past the end.
BidEditRow singleRow(const char* current, BidEditMode mode, const char* value, bool inherited = false) {
    const BidEditPlan plan = BidEdit::plan({editTarget(1, current, inherited)}, mode, editDec(value));
    EXPECT_EQ(plan.rows.size(), 1u);
    return plan.rows.at(0);
}

}  // namespace

TEST(BidEditParse, ReadsLooseInput) {
    // A null second value marks input that must be refused. Outer whitespace, a plus sign and a
    // trailing % are dropped, a space between digits is ignored, and a lone comma is the decimal
    // point. A comma together with a dot is refused, as is an exponent.
    const std::pair<const char*, const char*> cases[] = {
        {" 15 % ", "15"}, {"\t+0,20", "0.20"}, {"-10", "-10"},       {"1 000", "1000"}, {"%", nullptr},
        {"", nullptr},    {"abc", nullptr},    {"1,234.5", nullptr}, {"1e3", nullptr},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        const auto parsed = BidEdit::parse(input);
        if (!expected) {
            EXPECT_FALSE(parsed.has_value());
        } else {
            // ASSERT leaves the test here, so the dereference below never meets an empty optional.
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(*parsed, editDec(expected));
        }
    }
}

TEST(BidEditModes, RawValuesAndHints) {
    for (BidEditMode mode : allBidEditModes()) EXPECT_EQ(bidEditModeFromRawValue(rawValue(mode)), mode);
    EXPECT_EQ(rawValue(BidEditMode::percent), "Change by %");
    EXPECT_EQ(hint(BidEditMode::amount), "Signed amount, e.g. +0.20 or -0.05");
    // An unknown raw value gives an empty result and not some default mode.
    EXPECT_FALSE(bidEditModeFromRawValue("set to").has_value());
}

// The current bid is kept as text so that a case can hold an unreadable amount such as "abc".
struct EditRowCase {
    const char* current;
    BidEditMode mode;
    const char* value;
    const char* newAmount;
    std::vector<BidEditWarning> warnings;
};

TEST(BidEditPlanRows, NewBidsAndWarnings) {
    using W = BidEditWarning;
    // The limits are pinned on both sides: from 1.00, a new bid of 2.00 passes and 2.01 warns,
    // while 0.10 passes and 0.09 is below the minimum. 1.234 plus 0 counts as unchanged although
    // it is rounded to 1.23. "abc" acts like a bid of zero, so 0.50 is more than double.
    const EditRowCase cases[] = {
        {"1.00", BidEditMode::percent, "12.5", "1.13", {}},  // exact half rounds up
        {"1.00", BidEditMode::percent, "-100", "0.00", {W::invalid}},
        {"0.00", BidEditMode::percent, "-100", "0.00", {W::invalid}},
        {"1.234", BidEditMode::amount, "0", "1.23", {W::unchanged}},
        {"1.00", BidEditMode::setTo, "2.00", "2.00", {}},
        {"1.00", BidEditMode::setTo, "2.01", "2.01", {W::moreThanDouble}},
        {"1.00", BidEditMode::setTo, "0.10", "0.10", {}},
        {"1.00", BidEditMode::setTo, "0.09", "0.09", {W::belowMinimum}},
        {"abc", BidEditMode::setTo, "0.50", "0.50", {W::moreThanDouble}},
        {"0.50", BidEditMode::amount, "-0.45", "0.05", {W::belowMinimum}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " " + rawValue(c.mode) + " " + c.value);
        const BidEditRow row = singleRow(c.current, c.mode, c.value);
        ASSERT_TRUE(row.newBid.has_value());
        // The amount is compared as text, so the two decimals are part of the expectation: "2.00",
        // not "2".
        EXPECT_EQ(row.newBid->amount, c.newAmount);
        EXPECT_EQ(row.newBid->currency, "USD");
        EXPECT_EQ(row.warnings, c.warnings);
    }
}

TEST(BidEditPlanRows, InheritedAndMissingBids) {
    // Both warnings apply, in this order. Being inherited does not by itself turn an equal bid
    // into a change.
    const BidEditRow same = singleRow("1.00", BidEditMode::amount, "0", true);
    EXPECT_EQ(same.warnings, (std::vector<BidEditWarning>{BidEditWarning::unchanged, BidEditWarning::inherited}));
    EXPECT_FALSE(same.willChange());
    EXPECT_FALSE(same.change().has_value());

    // An invalid new bid drops the inherited warning, so the row carries just the reason for its
    // exclusion.
    const BidEditRow invalid = singleRow("1.00", BidEditMode::setTo, "0", true);
    EXPECT_EQ(invalid.warnings, std::vector<BidEditWarning>{BidEditWarning::invalid});
    EXPECT_TRUE(invalid.isExcluded());

    // Setting a fixed value needs no old bid to compute from, yet a target without one still gets
    // no new bid and is excluded.
    const BidEditPlan plan = BidEdit::plan({editTarget(1, nullptr, true)}, BidEditMode::setTo, editDec("1"));
    EXPECT_EQ(plan.rows[0].warnings, std::vector<BidEditWarning>{BidEditWarning::noCurrentBid});
    EXPECT_FALSE(plan.rows[0].newBid.has_value());
    EXPECT_EQ(plan.excludedCount(), 1);
}

TEST(BidEditPlanSummary, CountsAndChanges) {
    // The missing value is reported before the empty target list.
    EXPECT_EQ(BidEdit::plan({}, BidEditMode::setTo, std::nullopt).summary(), "Enter a value");
    EXPECT_EQ(BidEdit::plan({}, BidEditMode::setTo, editDec("1")).summary(), "No bids will change");

    // Without a value the rows are still built, with neither new bids nor warnings.
    const BidEditPlan noValue = BidEdit::plan({editTarget(1, "1.00")}, BidEditMode::setTo, std::nullopt);
    EXPECT_FALSE(noValue.inputValid);
    ASSERT_EQ(noValue.rows.size(), 1u);
    EXPECT_TRUE(noValue.rows[0].warnings.empty());
    EXPECT_FALSE(noValue.rows[0].newBid.has_value());

    // From 1.00 to 1.50 is a raise, but from 9.00 it would be a cut, so planning from the second
    // target would change the summary to 0 up, 2 down.
    auto secondCountry = editTarget(1, "9.00");
    const BidEditPlan plan = BidEdit::plan({editTarget(1, "1.00"), secondCountry, editTarget(2, "2.00")},
                                           BidEditMode::setTo, editDec("1.50"));
    ASSERT_EQ(plan.rows.size(), 2u);  // the duplicate keyword is planned from its first target
    EXPECT_EQ(plan.rows[0].target.current, Money("1.00", "USD"));
    EXPECT_EQ(plan.summary(), "2 bids will change: 1 up, 1 down");
    const auto changes = plan.changes();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].reason, "Changed by hand");
    EXPECT_EQ(changes[0].oldBid, Money("1.00", "USD"));
    EXPECT_EQ(changes[0].newBid, Money("1.50", "USD"));
    EXPECT_EQ(changes[0].countries, std::vector<std::string>{"US"});

    const BidEditPlan one = BidEdit::plan({editTarget(1, "1.00")}, BidEditMode::amount, editDec("0.1"));
    EXPECT_EQ(one.summary(), "1 bid will change: 1 up, 0 down");

    const BidEditPlan allSame =
        BidEdit::plan({editTarget(1, "1.00"), editTarget(2, "2.50")}, BidEditMode::percent, editDec("0"));
    EXPECT_EQ(allSame.summary(), "No bids will change");
}

TEST(BidEditPlanSummary, LargestIncreaseIsTheEarliestOnATie) {
    const BidEditPlan plan = BidEdit::plan({editTarget(1, "1.00"), editTarget(2, "0.70"), editTarget(3, "0.20")},
                                           BidEditMode::setTo, editDec("1.00"));
    // +0.00 (unchanged), +0.30, +0.80
    ASSERT_TRUE(plan.largestIncrease().has_value());
    // The last row wins, so the choice goes by size and not by position.
    EXPECT_EQ(plan.largestIncrease()->keywordId, 3);

    // All three rise by 0.30, so the first is named; with -0.30 none rises and the result is
    // empty.
    std::vector<BidTarget> tied = {editTarget(1, "1.00"), editTarget(2, "1.00"), editTarget(3, "1.00")};
    const BidEditPlan amounts = BidEdit::plan(tied, BidEditMode::amount, editDec("0.30"));
    EXPECT_EQ(amounts.largestIncrease()->keywordId, 1);
    EXPECT_FALSE(BidEdit::plan(tied, BidEditMode::amount, editDec("-0.30")).largestIncrease().has_value());
}

TEST(BidEditPlanSummary, LargestIncreaseText) {
    // The sentence formats money by locale, so it must be fixed before the text is built.
    ScopedICULocale locale("en_US");
    std::vector<BidTarget> targets = {editTarget(1, "1.00"), editTarget(2, "0.80"), editTarget(3, "0.80")};
    targets[1].text = "running shoes";
    // +0.10, +0.30 and +0.30: the first of the two largest is named.
    const BidEditPlan plan = BidEdit::plan(targets, BidEditMode::setTo, editDec("1.10"));
    ASSERT_TRUE(plan.largestIncreaseText().has_value());
    EXPECT_EQ(*plan.largestIncreaseText(), "Largest increase: running shoes +$0.30 ($0.80 → $1.10)");

    const BidEditPlan large = BidEdit::plan({editTarget(4, "1.00")}, BidEditMode::amount, editDec("1234"));
    EXPECT_EQ(large.largestIncreaseText(), "Largest increase: kw4 +$1,234.00 ($1.00 → $1,235.00)");

    // editTarget was given an amount, so current is set and may be dereferenced. 2.00 plus 12.5%
    // is 2.25, and the symbol follows the bid's own currency.
    auto euro = editTarget(5, "2.00");
    euro.current->currency = "EUR";
    euro.text = "laufschuhe";
    const BidEditPlan euros = BidEdit::plan({euro}, BidEditMode::percent, editDec("12.5"));
    EXPECT_EQ(euros.largestIncreaseText(), "Largest increase: laufschuhe +€0.25 (€2.00 → €2.25)");

    EXPECT_FALSE(BidEdit::plan(targets, BidEditMode::amount, editDec("-0.05")).largestIncreaseText().has_value());
    EXPECT_FALSE(BidEdit::plan(targets, BidEditMode::amount, std::nullopt).largestIncreaseText().has_value());
}
