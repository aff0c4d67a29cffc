/*
 * Checks how bids read back from Apple Ads are judged against the bids that were requested.
 * BidVerification::verdicts joins the changes with the fresh bids, the ids that were read and
 * Apple's messages into one verdict per changed keyword. Each verdict then answers whether the
 * bids match, which line to show and which EntryVerification to record. The first tests build
 * verdicts by hand to pin those answers, and the last one runs the whole path from changes to
 * recorded values.
 */
#include "ZentorCore/bids/BidVerification.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

using namespace zentor;

namespace {

// The old bid is fixed at 1.00, since the verdicts below depend only on the keyword id and the new
// bid.
BidChange verifyChange(std::int64_t keywordId, const char* newAmount, const char* currency = "USD") {
    return BidChange{keywordId, "kw", "EXACT", 1, 2, {}, Money("1.00", currency), Money(newAmount, currency), "r"};
}

// Fills a verdict directly, so matching and wording can be tested apart from the code that
// assembles verdicts. An absent actual means the keyword has no own bid, which is not the same as
// a failed read; that has its own flag.
BidVerdict verdictOf(const char* requested, std::optional<const char*> actual, bool readFailed = false,
                     std::optional<std::string> message = std::nullopt) {
    BidVerdict verdict;
    verdict.keywordId = 7;
    verdict.requested = Money(requested, "USD");
    if (actual) verdict.actual = Money(*actual, "USD");
    verdict.readFailed = readFailed;
    verdict.appleMessage = std::move(message);
    return verdict;
}

// The expected texts contain money formatted for a locale, such as "$1.20", so these tests need
// en_US whatever the machine uses. GoogleTest builds a new fixture for each test, so the locale
// member lives for just that test.
class BidVerdictText : public ::testing::Test {
    ScopedICULocale locale_{"en_US"};
};

}  // namespace

TEST(BidVerdictMatch, ComparesAmountsRoundedToCents) {
    struct Case {
        const char* requested;
        std::optional<const char*> actual;
        bool readFailed;
        bool matches;
    };
    // Rounding happens before comparing: 1.004 becomes 1.00 and matches. A missing bid is not
    // treated as 0; it simply fails to match.
    const Case cases[] = {
        {"1.2", "1.20", false, true},   {"1.50", "1.5", false, true},
        {"1.00", "1.004", false, true}, {"1.00", "1.005", false, false},  // 1.005 rounds half away from zero to 1.01
        {"1.25", "1.00", false, false}, {"1.25", std::nullopt, false, false},
        {"1.25", "1.25", true, false},  // not read back: never a match, whatever `actual` says
        {"abc", "0", false, true},      // unreadable amounts count as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.requested) + " vs " + (c.actual ? *c.actual : "none"));
        EXPECT_EQ(verdictOf(c.requested, c.actual, c.readFailed).matches(), c.matches);
    }

    // The currencies are not compared.
    BidVerdict otherCurrency = verdictOf("1.20", "1.20");
    // Writing through actual requires that it was set, which the call above ensures.
    otherCurrency.actual->currency = "EUR";
    EXPECT_TRUE(otherCurrency.matches());
}

TEST_F(BidVerdictText, OneLinePerOutcome) {
    struct Case {
        BidVerdict verdict;
        const char* text;
        EntryVerification verification;
    };
    // A failed read is decided first and gives unknown even when the amounts are equal. A match
    // then ignores Apple's message, as the "ignored" row shows. Only the remaining outcomes append
    // a message after a colon, and only if there is one.
    const Case cases[] = {
        {verdictOf("1.2", "1.20"), "Changed to $1.20", EntryVerification::verified},
        {verdictOf("1.20", "1.20", false, "ignored"), "Changed to $1.20", EntryVerification::verified},
        {verdictOf("1.25", "1.00", false, "Bid too high"), "Apple still shows $1.00: Bid too high",
         EntryVerification::different},
        {verdictOf("1.25", "1.00"), "Apple still shows $1.00", EntryVerification::different},
        {verdictOf("1.25", std::nullopt), "Apple shows no own bid", EntryVerification::different},
        {verdictOf("1.25", std::nullopt, false, "Keyword paused"), "Apple shows no own bid: Keyword paused",
         EntryVerification::different},
        {verdictOf("1.25", "1.25", true), "Could not re-read from Apple Ads to check", EntryVerification::unknown},
        {verdictOf("1.25", std::nullopt, true, "Keyword 7 not found"),
         "Could not re-read from Apple Ads to check: Keyword 7 not found", EntryVerification::unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.verdict.text(), c.text);
        EXPECT_EQ(c.verdict.verification(), c.verification);
    }
}

TEST_F(BidVerdictText, MoneyIsInTheCurrencyOfEachAmount) {
    BidVerdict verdict = verdictOf("2.00", "1.50");
    verdict.requested.currency = "EUR";
    verdict.actual->currency = "GBP";
    // A mismatch shows what Apple has, so the pound of the actual amount appears.
    EXPECT_EQ(verdict.text(), "Apple still shows £1.50");
    verdict.actual = Money("2", "GBP");
    // A match shows the requested amount instead: 2 equals 2.00 as a number, and the text takes
    // the euro from the request.
    EXPECT_EQ(verdict.text(), "Changed to €2.00");
}

TEST(BidVerificationVerdicts, OneVerdictPerChangedKeyword) {
    // The changes drive the result, so a fresh bid, a read id and a message for keyword 1 produce
    // nothing on their own.
    EXPECT_TRUE(BidVerification::verdicts({}, {{1, Money("1.00", "USD")}}, {1}, {{1, "m"}}).empty());

    // Keyword 2 is changed twice on purpose: the result is keyed by id, so only one of 1.30 and
    // 1.35 can survive.
    const std::vector<BidChange> changes = {verifyChange(1, "1.20"), verifyChange(2, "1.30"), verifyChange(3, "1.40"),
                                            verifyChange(2, "1.35")};
    const std::map<std::int64_t, Money> fresh = {
        {1, Money("1.20", "USD")}, {3, Money("1.40", "USD")}, {9, Money("5.00", "USD")}};
    // Keyword 3 is left out here although it has a fresh bid, and keyword 2 is listed although it
    // has none. That separates "not read back" from "read back without an own bid".
    const std::set<std::int64_t> seen = {1, 2, 9};
    const std::map<std::int64_t, std::string> messages = {{2, "Bid refused"}, {9, "other"}};
    const auto verdicts = BidVerification::verdicts(changes, fresh, seen, messages);

    ASSERT_EQ(verdicts.size(), 3u);  // keyword 9 had no change
    EXPECT_EQ(verdicts.at(1), (BidVerdict{1, Money("1.20", "USD"), Money("1.20", "USD"), false, std::nullopt}));
    // The later change of keyword 2 wins; it was seen without an own bid.
    EXPECT_EQ(verdicts.at(2), (BidVerdict{2, Money("1.35", "USD"), std::nullopt, false, "Bid refused"}));
    // Keyword 3 has a fresh bid but was not among those read back.
    EXPECT_EQ(verdicts.at(3), (BidVerdict{3, Money("1.40", "USD"), Money("1.40", "USD"), true, std::nullopt}));

    // Keyword 3 becomes unknown even though 1.40 equals 1.40, because the failed read outranks the
    // amounts. The map has the shape BidHistory::record takes for its verifications.
    const auto recorded = BidVerification::entryVerifications(verdicts);
    const std::map<std::int64_t, EntryVerification> expected = {
        {1, EntryVerification::verified}, {2, EntryVerification::different}, {3, EntryVerification::unknown}};
    EXPECT_EQ(recorded, expected);
}
