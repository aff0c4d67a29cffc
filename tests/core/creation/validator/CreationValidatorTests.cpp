/*
 * Runs drafts, keyword lists and whole plans through the validator and compares the exact list of
 * messages, so wording, order and number of problems are all fixed here. An empty list means the
 * input is accepted. Most cases start from a draft that passes and spoil one thing, which ties the
 * message to that change. Keyword checks can be given keys made by the parser or left to make
 * their own, and several tests run both ways to hold the two to the same answer. Tests whose
 * messages contain money set the locale first, because the amounts are formatted with it.
 */
#include "ZentorCore/creation/CreationValidator.h"
#include "ZentorCore/creation/KeywordListParser.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace zentor {
namespace {

using ProblemList = std::vector<std::string>;

// Passes as it stands, although the countries mix case, carry spaces and name the US twice: codes
// are cleaned before they are judged. The app id may start with a zero, since it is checked as a
// string of digits.
CampaignDraft goodCampaignDraft() {
    return CampaignDraft{"0123", "Brand", {"us", " de ", "US"}, Money("50", "USD"), CreationStatus::paused, {}, {}};
}

// The bid of 1.00 USD is the figure that the budget tests compare against, and the non-zero
// campaign id keeps the missing-campaign message away.
AdGroupDraft goodAdGroupDraft() {
    AdGroupDraft draft;
    draft.campaignId = 5;
    draft.name = "Main";
    draft.defaultBid = Money("1.00", "USD");
    return draft;
}

TEST(CreationValidatorNames, LengthAndEmptiness) {
    // Length is measured after trimming: two spaces, 200 letters and a newline make 203
    // characters, yet the name passes. The next check has 201 letters and fails.
    EXPECT_EQ(CreationValidator::nameProblems("  " + std::string(200, 'n') + "\n", "campaign"), ProblemList{});
    EXPECT_EQ(CreationValidator::nameProblems(std::string(201, 'n'), "campaign"),
              ProblemList{"The campaign name is longer than 200 characters."});
    EXPECT_EQ(CreationValidator::nameProblems(" \n\t ", "ad group"), ProblemList{"The ad group name is empty."});
}

TEST(CreationValidatorCurrency, AccountCurrencyComparison) {
    const std::optional<std::string> usd = "usd";
    // Codes are compared without regard to case, while the message prints both as they were given,
    // hence "usd" in lower case below.
    EXPECT_EQ(CreationValidator::currencyProblems("USD", "daily budget", usd), ProblemList{});
    EXPECT_EQ(CreationValidator::currencyProblems("EUR", "daily budget", usd),
              ProblemList{"The daily budget is in EUR but this ad account uses usd."});
    // With no known account currency there is nothing to compare with, so EUR is accepted.
    EXPECT_EQ(CreationValidator::currencyProblems("EUR", "daily budget", std::nullopt), ProblemList{});
    EXPECT_EQ(CreationValidator::currencyProblems("", "default bid", usd),
              ProblemList{"The default bid has no currency."});
    // An empty currency stops at the first message, but one made of spaces goes on to the account
    // comparison as well. The message prints those two spaces as they are, which is why four stand
    // in a row between "in" and "but".
    EXPECT_EQ(
        CreationValidator::currencyProblems("  ", "default bid", usd),
        (ProblemList{"The default bid has no currency.", "The default bid is in    but this ad account uses usd."}));
}

TEST(CreationValidatorCampaign, DraftTable) {
    struct Case {
        std::string name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*change)(CampaignDraft&);
        ProblemList problems;
    };
    const std::vector<Case> cases = {
        {"good", [](CampaignDraft&) {}, {}},
        {"empty app id",
         [](CampaignDraft& d) { d.adamId = ""; },
         {"The app id must be digits only (the App Store id)."}},
        {"letter in app id",
         [](CampaignDraft& d) { d.adamId = "12a"; },
         {"The app id must be digits only (the App Store id)."}},
        {"no countries",
         [](CampaignDraft& d) {
             // Blank entries are dropped before counting, so two of them amount to no country at
             // all and give one message, not one per entry.
             d.countries = {" ", ""};
         },
         {"Pick at least one country or region."}},
        {"three letters",
         [](CampaignDraft& d) {
             // The message shows the code after upper-casing. "de" is valid and adds nothing, so
             // one bad code does not condemn the rest.
             d.countries = {"usa", "de"};
         },
         {"\"USA\" is not a two-letter country code."}},
        {"digit code", [](CampaignDraft& d) { d.countries = {"u1"}; }, {"\"U1\" is not a two-letter country code."}},
        {"zero budget",
         [](CampaignDraft& d) { d.dailyBudget.amount = "0"; },
         {"The daily budget must be more than zero."}},
        {"negative budget",
         [](CampaignDraft& d) { d.dailyBudget.amount = "-5"; },
         {"The daily budget must be more than zero."}},
        {"unreadable budget",
         [](CampaignDraft& d) { d.dailyBudget.amount = "abc"; },
         {"The daily budget must be more than zero."}},
        {"end before start",
         [](CampaignDraft& d) {
             // Equal times are the edge case: the end must be strictly later than the start.
             d.startTime = TimePoint{} + std::chrono::hours(10);
             d.endTime = TimePoint{} + std::chrono::hours(10);
         },
         {"The end time must be after the start time."}},
        {"other currency",
         [](CampaignDraft& d) { d.dailyBudget.currency = "EUR"; },
         {"The daily budget is in EUR but this ad account uses usd."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh draft for each case keeps one change from leaking into the next. The account
        // currency is "usd" throughout, so the currency message appears only where the budget's
        // currency was changed.
        CampaignDraft draft = goodCampaignDraft();
        c.change(draft);
        EXPECT_EQ(CreationValidator::campaign(draft, std::string("usd")), c.problems);
    }
}

TEST(CreationValidatorAdGroup, BidAgainstBudget) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    const auto draft = goodAdGroupDraft();
    // A bid equal to the budget is allowed, and 1.00 against 1.0 shows that values are compared,
    // not text. One cent less in the budget, 0.99, is enough to fail.
    EXPECT_EQ(CreationValidator::adGroup(draft, Money("1.0", "usd"), std::nullopt, true), ProblemList{});
    EXPECT_EQ(CreationValidator::adGroup(draft, Money("0.99", "usd"), std::nullopt, true),
              ProblemList{"The default bid ($1.00) is higher than the campaign's daily budget ($0.99)."});
    // The budget of 0.10 is the smaller number, but amounts in EUR and USD can't be compared, so
    // no budget problem is reported.
    EXPECT_EQ(CreationValidator::adGroup(draft, Money("0.10", "EUR"), std::nullopt, true), ProblemList{});
    auto orphan = draft;
    // Campaign id 0 means no campaign. The last argument decides whether that is a problem: with
    // true it is reported, with false only the zero bid remains.
    orphan.campaignId = 0;
    orphan.defaultBid.amount = "0";
    EXPECT_EQ(CreationValidator::adGroup(orphan, std::nullopt, std::nullopt, true),
              (ProblemList{"The ad group has no campaign.", "The default bid must be more than zero."}));
    EXPECT_EQ(CreationValidator::adGroup(orphan, std::nullopt, std::nullopt, false),
              ProblemList{"The default bid must be more than zero."});
}

TEST(CreationValidatorKeywords, LimitsRepeatsAndBids) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    const std::vector<KeywordDraft> ten(10, KeywordDraft{"x", KeywordMatchType::broad, {}});
    std::vector<KeywordDraft> distinct;
    for (int i = 0; i < 10; ++i) distinct.push_back({"kw" + std::to_string(i), KeywordMatchType::broad, {}});
    // The count already in the ad group is added to the size of the list: 4990 + 10 = 5000 is
    // still allowed, while 4991 + 10 = 5001 is not.
    EXPECT_EQ(CreationValidator::keywords(distinct, std::nullopt, std::nullopt, 4990, false, std::nullopt),
              ProblemList{});
    EXPECT_EQ(CreationValidator::keywords(distinct, std::nullopt, std::nullopt, 4991, false, std::nullopt),
              ProblemList{"That would make more than 5000 keywords in one ad group."});

    // Case and runs of spaces are ignored when looking for repeats, so the second entry matches
    // the first. The third has the same words but another match type, which makes it a different
    // keyword. The message quotes the later entry as it was typed.
    const std::vector<KeywordDraft> repeats = {{"Free Games", KeywordMatchType::exact, {}},
                                               {"free   games", KeywordMatchType::exact, {}},
                                               {"free games", KeywordMatchType::broad, {}}};
    EXPECT_EQ(CreationValidator::keywords(repeats, std::nullopt, std::nullopt, 0, false, std::nullopt),
              ProblemList{"\"free   games\" (EXACT) appears twice."});

    // Each entry takes another path. The blank one is reported as empty and its zero bid is passed
    // over; "a" fails on its own bid; "b" is in another currency, so its 9 is not held against the
    // budget; "c" is in the right currency and above 5; "d" has no bid and so nothing to check.
    const std::vector<KeywordDraft> bids = {{"   ", KeywordMatchType::exact, Money("0", "USD")},
                                            {"a", KeywordMatchType::exact, Money("0", "USD")},
                                            {"b", KeywordMatchType::exact, Money("9", "eur")},
                                            {"c", KeywordMatchType::exact, Money("9", "USD")},
                                            {"d", KeywordMatchType::exact, {}}};
    // The expected order shows the passes: first what is wrong with single keywords, then the
    // Search Match advice for the list as a whole, then currency and budget per keyword, and the
    // default bid last.
    EXPECT_EQ(
        CreationValidator::keywords(bids, Money("1", "GBP"), Money("5", "usd"), 0, true, std::string("USD")),
        (ProblemList{
            "A keyword is empty.", "The bid for \"a\" must be more than zero.",
            "Search Match is on for this ad group; Apple advises using Search Match or your own keywords, not both.",
            "The bid for \"b\" is in eur but this ad account uses USD.",
            "The bid for \"c\" ($9.00) is higher than the campaign's daily budget ($5.00).",
            "The ad group default bid is in GBP but this ad account uses USD."}));

    // This entry point runs only the checks a keyword can fail by itself, without needing an
    // account, a budget or other keywords.
    EXPECT_EQ(CreationValidator::keywordItemProblems({{std::string(81, 'k'), KeywordMatchType::exact, {}}}),
              ProblemList{"\"" + std::string(81, 'k') + "\" is longer than 80 characters."});
}

// Amounts repeated over a list are read once; every keyword still gets its own problems.
TEST(CreationValidatorKeywords, RepeatedAmountsEachChecked) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    // "a" and "c" share the amount 9 and "b" and "e" share 0, so a result remembered for an amount
    // must still be reported under each keyword's name. "d" writes the same value as 9.00, which
    // is different text and has to reach the same verdict. "f" bids 1, below the budget of 5, and
    // stays out of the list.
    const std::vector<KeywordDraft> keywords = {
        {"a", KeywordMatchType::exact, Money("9", "USD")}, {"b", KeywordMatchType::exact, Money("0", "USD")},
        {"c", KeywordMatchType::exact, Money("9", "USD")}, {"d", KeywordMatchType::exact, Money("9.00", "USD")},
        {"e", KeywordMatchType::exact, Money("0", "USD")}, {"f", KeywordMatchType::exact, Money("1", "USD")}};
    EXPECT_EQ(CreationValidator::keywords(keywords, std::nullopt, Money("5", "USD"), 0, false, std::string("USD")),
              (ProblemList{"The bid for \"b\" must be more than zero.", "The bid for \"e\" must be more than zero.",
                           "The bid for \"a\" ($9.00) is higher than the campaign's daily budget ($5.00).",
                           "The bid for \"c\" ($9.00) is higher than the campaign's daily budget ($5.00).",
                           "The bid for \"d\" ($9.00) is higher than the campaign's daily budget ($5.00)."}));
}

// Each keyword's own problems come first, in list order, then the list's, then those against
// the other keywords, the account and the budget, however the checks are run; keys the parser
// made give the same problems as keys made by the validator.
TEST(CreationValidatorKeywords, ProblemOrderWithAndWithoutParserKeys) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    const std::string tooLong(81, 'k');
    struct Case {
        const char* what;
        std::vector<KeywordDraft> keywords;
        ProblemList expected;
    };
    // Two kinds of quoting meet here. Own problems name the cleaned keyword, while a repeat is
    // quoted as typed, so " shoes " keeps its spaces and the tab of the blank keyword shows up in
    // its message. The last case pairs a precomposed é with an E followed by a combining accent:
    // the two have different bytes and different case but get the same key.
    const std::vector<Case> cases = {
        {"one keyword failing two of its own checks keeps both, length first",
         {{tooLong, KeywordMatchType::exact, Money("0", "USD")}},
         {"\"" + tooLong + "\" is longer than 80 characters.",
          "The bid for \"" + tooLong + "\" must be more than zero."}},
        {"an empty keyword gets no other check of its own, but still counts as a repeat",
         {{" ", KeywordMatchType::exact, Money("0", "USD")}, {"\t", KeywordMatchType::exact, {}}},
         {"A keyword is empty.", "A keyword is empty.", "\"\t\" (EXACT) appears twice."}},
        {"a later keyword's own problem comes before an earlier keyword's repeat and currency",
         {{"Shoes", KeywordMatchType::broad, Money("1", "EUR")},
          {" shoes ", KeywordMatchType::broad, {}},
          {"boots", KeywordMatchType::broad, Money("-1", "USD")}},
         {"The bid for \"boots\" must be more than zero.",
          "The bid for \"Shoes\" is in EUR but this ad account uses USD.", "\" shoes \" (BROAD) appears twice."}},
        {"a repeat whose bid is also above the budget gets both, repeat first",
         {{"café", KeywordMatchType::exact, {}}, {"CAFE\u0301", KeywordMatchType::exact, Money("9", "USD")}},
         {"\"CAFE\u0301\" (EXACT) appears twice.",
          "The bid for \"CAFE\u0301\" ($9.00) is higher than the campaign's daily budget ($5.00)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One key per keyword, in the same order, since keys and keywords are matched by position.
        // The match type is part of the key, which is what lets the same words stand once as exact
        // and once as broad.
        KeywordKeyList keys;
        for (const KeywordDraft& keyword : c.keywords)
            keys.push_back(KeywordListParser::keywordKey(keyword.text, rawValue(keyword.matchType)));
        // The first call has no keys and makes the validator build them; the second hands over the
        // ones made above.
        EXPECT_EQ(
            CreationValidator::keywords(c.keywords, std::nullopt, Money("5", "USD"), 0, false, std::string("USD")),
            c.expected);
        EXPECT_EQ(CreationValidator::keywords(c.keywords, std::nullopt, Money("5", "USD"), 0, false, std::string("USD"),
                                              keys),
                  c.expected);
    }
}

// A plan made from a parsed list judges its keywords by the parser's keys; without them the
// validator makes the same keys and finds the same problems.
TEST(CreationValidatorPlan, ParsedKeywordsJudgedAlikeWithOrWithoutTheirKeys) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    // Each line holds the text, then optionally a bid and a match type. The 81-character keyword
    // is kept by the parser and left for the validator to refuse, and the run of spaces in the
    // last line is cleaned away, as the expected message shows. Bids without a currency of their
    // own take USD.
    const KeywordParseResult parsed = KeywordListParser::parse(
        "Café Crème, 1.00\nshoes, 0.01, exact\n[" + std::string(81, 'x') + "]\nrunning   shoes, 9",
        KeywordMatchType::broad, "USD", {}, 100);
    // These are assertions, not expectations, because the rest of the test relies on a key for
    // each of the four keywords.
    ASSERT_EQ(parsed.keywordKeys.size(), parsed.keywords.size());
    ASSERT_EQ(parsed.keywords.size(), 4u);
    CreationPlan plan;
    // The existing campaign brings its own budget, and 5 USD is the limit the bid of 9 is measured
    // against.
    plan.existingCampaign = ExistingCampaignRef{1, "Old", Money("5", "USD")};
    PlannedAdGroup group;
    group.draft.name = "Main";
    // A non-zero id marks an ad group that already exists, so the plan adds keywords to it and
    // does not create it.
    group.existingId = 2;
    group.keywords = parsed.keywords;
    group.keywordKeys = parsed.keywordKeys;
    plan.adGroups.push_back(group);
    const ProblemList expected = {
        "\"" + std::string(81, 'x') + "\" is longer than 80 characters.",
        "The bid for \"running shoes\" ($9.00) is higher than the campaign's daily budget ($5.00)."};
    EXPECT_EQ(CreationValidator::plan(plan, std::string("USD")), expected);
    // Without keys the validator has to fold the texts itself, and the outcome must not change.
    plan.adGroups.front().keywordKeys.clear();
    EXPECT_EQ(CreationValidator::plan(plan, std::string("USD")), expected);

    // A keyword added after the parse, with its key, is still checked for repeats.
    plan.adGroups.front().keywordKeys = parsed.keywordKeys;
    // The parsed list already holds "shoes" as exact, so this differs only in case. Keyword and
    // key are appended together; adding just one would break the match by position.
    plan.adGroups.front().keywords.push_back({"SHOES", KeywordMatchType::exact, {}});
    plan.adGroups.front().keywordKeys.push_back(KeywordListParser::keywordKey("SHOES", "EXACT"));
    ProblemList withRepeat = expected;
    // The repeat comes last because keyword five is reached after "running shoes" in the same pass
    // over the list.
    withRepeat.push_back("\"SHOES\" (EXACT) appears twice.");
    EXPECT_EQ(CreationValidator::plan(plan, std::string("USD")), withRepeat);
}

TEST(CreationValidatorNegatives, LimitsAndRepeats) {
    std::vector<NegativeKeywordDraft> distinct;
    for (int i = 0; i < 10; ++i) distinct.push_back({"n" + std::to_string(i), KeywordMatchType::exact});
    // The limit works as it does for keywords: 4990 + 10 fits, one more does not.
    EXPECT_EQ(CreationValidator::negatives(distinct, 4990), ProblemList{});
    EXPECT_EQ(CreationValidator::negatives(distinct, 4991),
              ProblemList{"That would make more than 5000 negative keywords in one place."});
    EXPECT_EQ(
        CreationValidator::negatives(
            {{" ", KeywordMatchType::exact}, {"Free", KeywordMatchType::broad}, {"free", KeywordMatchType::broad}}, 0),
        (ProblemList{"A negative keyword is empty.", "Negative keyword \"free\" (BROAD) appears twice."}));
    // Each negative's own problems come before the repeats, whatever the order in the list.
    EXPECT_EQ(
        CreationValidator::negatives(
            {{"Free", KeywordMatchType::broad}, {"free", KeywordMatchType::broad}, {" ", KeywordMatchType::exact}}, 0),
        (ProblemList{"A negative keyword is empty.", "Negative keyword \"free\" (BROAD) appears twice."}));
}

TEST(CreationValidatorPlan, ShapeAndAdGroupNames) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    // An empty plan breaks two separate rules, and both are reported instead of stopping at the
    // first.
    EXPECT_EQ(CreationValidator::plan(CreationPlan{}, std::nullopt),
              (ProblemList{"There is no campaign to create or add to.", "The plan creates nothing."}));

    CreationPlan both;
    // The draft is valid by itself, so the only thing wrong is that both kinds of campaign are
    // set.
    both.campaign = goodCampaignDraft();
    both.existingCampaign = ExistingCampaignRef{1, "Old", {}};
    EXPECT_EQ(CreationValidator::plan(both, std::nullopt),
              ProblemList{"A plan can create a new campaign or use an existing one, not both."});

    CreationPlan negativesOnly;
    // No ad groups are needed: one negative keyword for an existing campaign is enough for the
    // plan to count as creating something.
    negativesOnly.existingCampaign = ExistingCampaignRef{1, "Old", {}};
    negativesOnly.campaignNegatives = {{"free", KeywordMatchType::broad}};
    EXPECT_EQ(CreationValidator::plan(negativesOnly, std::nullopt), ProblemList{});

    CreationPlan named;
    named.campaign = goodCampaignDraft();
    auto brand = goodAdGroupDraft();
    // The campaign does not exist yet, so its ad groups can't carry an id, and inside a plan the 0
    // is not reported as a missing campaign.
    brand.campaignId = 0;
    brand.name = "Brand";
    auto second = brand;
    // Names are compared after trimming and without regard to case, so this collides with "Brand".
    second.name = " brand";
    PlannedAdGroup existing;
    existing.draft.name = "Brand";
    // This group has the same name too, but it already exists. Only groups to be created are
    // compared with each other, so it does not cause a message of its own.
    existing.existingId = 4;
    existing.keywords = {{"x", KeywordMatchType::exact, {}}};
    named.adGroups = {PlannedAdGroup{brand, {}, {}, {}, 0}, existing, PlannedAdGroup{second, {}, {}, {}, 0}};
    EXPECT_EQ(CreationValidator::plan(named, std::string("USD")), ProblemList{"Two ad groups are called \" brand\"."});

    // The budget comes from the new campaign's draft, 50 USD. An ad group's own problem is listed
    // before the clash of names, which concerns the plan as a whole.
    named.adGroups[0].draft.defaultBid = Money("60", "USD");
    EXPECT_EQ(CreationValidator::plan(named, std::string("USD")),
              (ProblemList{"The default bid ($60.00) is higher than the campaign's daily budget ($50.00).",
                           "Two ad groups are called \" brand\"."}));
}

// A keyword's own text checks, near the edges of where its text plainly passes them (a visible
// ASCII first character, no more bytes than the limit has characters) and past them: the
// list's check finds what checking each keyword alone after cleaning it finds, whether it
// is given the parser's keys, vouched distinct or not, or makes its own.
TEST(CreationValidatorKeywords, OwnTextChecksNearTheLengthLimit) {
    // Exactly at the limit, so one more character in a case below tips it over.
    const std::string a80(80, 'a');
    // Repeats a piece of text rather than a single char, because é takes two bytes in UTF-8 and
    // the string constructor that repeats one char can't produce it.
    const auto repeated = [](std::string_view piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    struct Case {
        const char* what;
        KeywordDraft keyword;
        ProblemList expected;
    };
    // Bytes and characters part ways here. "a", two spaces and 78 letters are 81 bytes, but the
    // spaces collapse to one and leave 1 + 1 + 78 = 80 characters. Forty-one é are 82 bytes and
    // well within the limit, while 81 of them exceed it. A byte count above 80 therefore proves
    // nothing until the text has been cleaned and counted; a count of 80 or less can't hide more
    // than 80 characters.
    const std::vector<Case> cases = {
        {"80 ASCII characters", {a80, KeywordMatchType::exact, {}}, {}},
        {"81 ASCII characters",
         {a80 + "a", KeywordMatchType::exact, {}},
         {"\"" + a80 + "a\" is longer than 80 characters."}},
        {"81 bytes that clean to 80 characters", {"a  " + std::string(78, 'b'), KeywordMatchType::exact, {}}, {}},
        {"a leading space before 80 characters", {" " + a80, KeywordMatchType::exact, {}}, {}},
        {"a leading space before 81 characters",
         {" " + a80 + "a", KeywordMatchType::exact, {}},
         {"\"" + a80 + "a\" is longer than 80 characters."}},
        {"41 two-byte characters", {repeated("\u00E9", 41), KeywordMatchType::exact, {}}, {}},
        {"81 two-byte characters",
         {repeated("\u00E9", 81), KeywordMatchType::exact, {}},
         {"\"" + repeated("\u00E9", 81) + "\" is longer than 80 characters."}},
        {"an ill-formed last byte", {std::string(79, 'a') + "\xC3", KeywordMatchType::exact, {}}, {}},
        {"only white space", {"\t \n", KeywordMatchType::exact, {}}, {"A keyword is empty."}},
        {"empty", {"", KeywordMatchType::exact, {}}, {"A keyword is empty."}},
        {"a bid of zero",
         {"Shoes  ", KeywordMatchType::exact, Money("0", "USD")},
         {"The bid for \"Shoes\" must be more than zero."}},
        {"a bid of zero on a plain text",
         {a80, KeywordMatchType::exact, Money("0.00", "USD")},
         {"The bid for \"" + a80 + "\" must be more than zero."}},
        {"a bid above zero", {"Shoes", KeywordMatchType::exact, Money("0.01", "USD")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A list of one can't contain a repeat, and no budget or default bid is passed below, so
        // what comes back is the keyword's own problems alone.
        const std::vector<KeywordDraft> list = {c.keyword};
        EXPECT_EQ(CreationValidator::keywordItemProblems(list), c.expected);
        KeywordKeyList keys;
        keys.push_back(KeywordListParser::keywordKey(c.keyword.text, rawValue(c.keyword.matchType)));
        KeywordKeyList distinctKeys = keys;
        // The mark vouches that no two keys are equal, which is true of a single key. It is set on
        // a copy so that the unmarked list can be tried as well.
        distinctKeys.markDistinct();
        for (const KeywordKeyList* given : {&keys, &distinctKeys}) {
            EXPECT_EQ(
                CreationValidator::keywords(list, std::nullopt, std::nullopt, 0, false, std::string("USD"), *given),
                c.expected);
        }
        EXPECT_EQ(CreationValidator::keywords(list, std::nullopt, std::nullopt, 0, false, std::string("USD")),
                  c.expected);
    }
}

}  // namespace
}  // namespace zentor
