#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ZentorCore/creation/CreationValidator.h"
#include "support/ScopedICULocale.h"

namespace zentor {
namespace {

using ProblemList = std::vector<std::string>;

CampaignDraft goodCampaignDraft() {
    return CampaignDraft{"0123", "Brand", {"us", " de ", "US"}, Money("50", "USD"), CreationStatus::paused, {}, {}};
}

AdGroupDraft goodAdGroupDraft() {
    AdGroupDraft draft;
    draft.campaignId = 5;
    draft.name = "Main";
    draft.defaultBid = Money("1.00", "USD");
    return draft;
}

TEST(CreationValidatorNames, LengthAndEmptiness) {
    EXPECT_EQ(CreationValidator::nameProblems("  " + std::string(200, 'n') + "\n", "campaign"), ProblemList{});
    EXPECT_EQ(CreationValidator::nameProblems(std::string(201, 'n'), "campaign"),
              ProblemList{"The campaign name is longer than 200 characters."});
    EXPECT_EQ(CreationValidator::nameProblems(" \n\t ", "ad group"), ProblemList{"The ad group name is empty."});
}

TEST(CreationValidatorCurrency, AccountCurrencyComparison) {
    const std::optional<std::string> usd = "usd";
    EXPECT_EQ(CreationValidator::currencyProblems("USD", "daily budget", usd), ProblemList{});
    EXPECT_EQ(CreationValidator::currencyProblems("EUR", "daily budget", usd),
              ProblemList{"The daily budget is in EUR but this ad account uses usd."});
    EXPECT_EQ(CreationValidator::currencyProblems("EUR", "daily budget", std::nullopt), ProblemList{});
    EXPECT_EQ(CreationValidator::currencyProblems("", "default bid", usd), ProblemList{"The default bid has no currency."});
    EXPECT_EQ(CreationValidator::currencyProblems("  ", "default bid", usd),
              (ProblemList{"The default bid has no currency.", "The default bid is in    but this ad account uses usd."}));
}

TEST(CreationValidatorCampaign, DraftTable) {
    struct Case {
        std::string name;
        void (*change)(CampaignDraft&);
        ProblemList problems;
    };
    const std::vector<Case> cases = {
        {"good", [](CampaignDraft&) {}, {}},
        {"empty app id", [](CampaignDraft& d) { d.adamId = ""; }, {"The app id must be digits only (the App Store id)."}},
        {"letter in app id", [](CampaignDraft& d) { d.adamId = "12a"; }, {"The app id must be digits only (the App Store id)."}},
        {"no countries", [](CampaignDraft& d) { d.countries = {" ", ""}; }, {"Pick at least one country or region."}},
        {"three letters", [](CampaignDraft& d) { d.countries = {"usa", "de"}; }, {"\"USA\" is not a two-letter country code."}},
        {"digit code", [](CampaignDraft& d) { d.countries = {"u1"}; }, {"\"U1\" is not a two-letter country code."}},
        {"zero budget", [](CampaignDraft& d) { d.dailyBudget.amount = "0"; }, {"The daily budget must be more than zero."}},
        {"negative budget", [](CampaignDraft& d) { d.dailyBudget.amount = "-5"; }, {"The daily budget must be more than zero."}},
        {"unreadable budget", [](CampaignDraft& d) { d.dailyBudget.amount = "abc"; }, {"The daily budget must be more than zero."}},
        {"end before start",
         [](CampaignDraft& d) {
             d.startTime = TimePoint{} + std::chrono::hours(10);
             d.endTime = TimePoint{} + std::chrono::hours(10);
         },
         {"The end time must be after the start time."}},
        {"other currency", [](CampaignDraft& d) { d.dailyBudget.currency = "EUR"; }, {"The daily budget is in EUR but this ad account uses usd."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignDraft draft = goodCampaignDraft();
        c.change(draft);
        EXPECT_EQ(CreationValidator::campaign(draft, std::string("usd")), c.problems);
    }
}

TEST(CreationValidatorAdGroup, BidAgainstBudget) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    const auto draft = goodAdGroupDraft();
    EXPECT_EQ(CreationValidator::adGroup(draft, Money("1.0", "usd"), std::nullopt, true), ProblemList{});
    EXPECT_EQ(CreationValidator::adGroup(draft, Money("0.99", "usd"), std::nullopt, true),
              ProblemList{"The default bid ($1.00) is higher than the campaign's daily budget ($0.99)."});
    EXPECT_EQ(CreationValidator::adGroup(draft, Money("0.10", "EUR"), std::nullopt, true), ProblemList{});
    auto orphan = draft;
    orphan.campaignId = 0;
    orphan.defaultBid.amount = "0";
    EXPECT_EQ(CreationValidator::adGroup(orphan, std::nullopt, std::nullopt, true),
              (ProblemList{"The ad group has no campaign.", "The default bid must be more than zero."}));
    EXPECT_EQ(CreationValidator::adGroup(orphan, std::nullopt, std::nullopt, false), ProblemList{"The default bid must be more than zero."});
}

TEST(CreationValidatorKeywords, LimitsRepeatsAndBids) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    const std::vector<KeywordDraft> ten(10, KeywordDraft{"x", KeywordMatchType::broad, {}});
    std::vector<KeywordDraft> distinct;
    for (int i = 0; i < 10; ++i) distinct.push_back({"kw" + std::to_string(i), KeywordMatchType::broad, {}});
    EXPECT_EQ(CreationValidator::keywords(distinct, std::nullopt, std::nullopt, 4990, false, std::nullopt), ProblemList{});
    EXPECT_EQ(CreationValidator::keywords(distinct, std::nullopt, std::nullopt, 4991, false, std::nullopt),
              ProblemList{"That would make more than 5000 keywords in one ad group."});

    const std::vector<KeywordDraft> repeats = {{"Free Games", KeywordMatchType::exact, {}},
                                               {"free   games", KeywordMatchType::exact, {}},
                                               {"free games", KeywordMatchType::broad, {}}};
    EXPECT_EQ(CreationValidator::keywords(repeats, std::nullopt, std::nullopt, 0, false, std::nullopt),
              ProblemList{"\"free   games\" (EXACT) appears twice."});

    const std::vector<KeywordDraft> bids = {{"   ", KeywordMatchType::exact, Money("0", "USD")},
                                            {"a", KeywordMatchType::exact, Money("0", "USD")},
                                            {"b", KeywordMatchType::exact, Money("9", "eur")},
                                            {"c", KeywordMatchType::exact, Money("9", "USD")},
                                            {"d", KeywordMatchType::exact, {}}};
    EXPECT_EQ(CreationValidator::keywords(bids, Money("1", "GBP"), Money("5", "usd"), 0, true, std::string("USD")),
              (ProblemList{"A keyword is empty.", "The bid for \"a\" must be more than zero.",
                        "Search Match is on for this ad group; Apple advises using Search Match or your own keywords, not both.",
                        "The bid for \"b\" is in eur but this ad account uses USD.",
                        "The bid for \"c\" ($9.00) is higher than the campaign's daily budget ($5.00).",
                        "The ad group default bid is in GBP but this ad account uses USD."}));

    EXPECT_EQ(CreationValidator::keywordItemProblems({{std::string(81, 'k'), KeywordMatchType::exact, {}}}),
              ProblemList{"\"" + std::string(81, 'k') + "\" is longer than 80 characters."});
}

// Amounts repeated over a list are read once; every keyword still gets its own problems.
TEST(CreationValidatorKeywords, RepeatedAmountsEachChecked) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    const std::vector<KeywordDraft> keywords = {{"a", KeywordMatchType::exact, Money("9", "USD")},
                                                {"b", KeywordMatchType::exact, Money("0", "USD")},
                                                {"c", KeywordMatchType::exact, Money("9", "USD")},
                                                {"d", KeywordMatchType::exact, Money("9.00", "USD")},
                                                {"e", KeywordMatchType::exact, Money("0", "USD")},
                                                {"f", KeywordMatchType::exact, Money("1", "USD")}};
    EXPECT_EQ(CreationValidator::keywords(keywords, std::nullopt, Money("5", "USD"), 0, false, std::string("USD")),
              (ProblemList{"The bid for \"b\" must be more than zero.", "The bid for \"e\" must be more than zero.",
                           "The bid for \"a\" ($9.00) is higher than the campaign's daily budget ($5.00).",
                           "The bid for \"c\" ($9.00) is higher than the campaign's daily budget ($5.00).",
                           "The bid for \"d\" ($9.00) is higher than the campaign's daily budget ($5.00)."}));
}

TEST(CreationValidatorNegatives, LimitsAndRepeats) {
    std::vector<NegativeKeywordDraft> distinct;
    for (int i = 0; i < 10; ++i) distinct.push_back({"n" + std::to_string(i), KeywordMatchType::exact});
    EXPECT_EQ(CreationValidator::negatives(distinct, 4990), ProblemList{});
    EXPECT_EQ(CreationValidator::negatives(distinct, 4991), ProblemList{"That would make more than 5000 negative keywords in one place."});
    EXPECT_EQ(CreationValidator::negatives({{" ", KeywordMatchType::exact}, {"Free", KeywordMatchType::broad}, {"free", KeywordMatchType::broad}}, 0),
              (ProblemList{"A negative keyword is empty.", "Negative keyword \"free\" (BROAD) appears twice."}));
}

TEST(CreationValidatorPlan, ShapeAndAdGroupNames) {
    const ScopedICULocale locale("en_US");  // amounts are written in the locale
    EXPECT_EQ(CreationValidator::plan(CreationPlan{}, std::nullopt),
              (ProblemList{"There is no campaign to create or add to.", "The plan creates nothing."}));

    CreationPlan both;
    both.campaign = goodCampaignDraft();
    both.existingCampaign = ExistingCampaignRef{1, "Old", {}};
    EXPECT_EQ(CreationValidator::plan(both, std::nullopt),
              ProblemList{"A plan can create a new campaign or use an existing one, not both."});

    CreationPlan negativesOnly;
    negativesOnly.existingCampaign = ExistingCampaignRef{1, "Old", {}};
    negativesOnly.campaignNegatives = {{"free", KeywordMatchType::broad}};
    EXPECT_EQ(CreationValidator::plan(negativesOnly, std::nullopt), ProblemList{});

    CreationPlan named;
    named.campaign = goodCampaignDraft();
    auto brand = goodAdGroupDraft();
    brand.campaignId = 0;
    brand.name = "Brand";
    auto second = brand;
    second.name = " brand";
    PlannedAdGroup existing;
    existing.draft.name = "Brand";
    existing.existingId = 4;
    existing.keywords = {{"x", KeywordMatchType::exact, {}}};
    named.adGroups = {PlannedAdGroup{brand, {}, {}, {}, 0}, existing, PlannedAdGroup{second, {}, {}, {}, 0}};
    EXPECT_EQ(CreationValidator::plan(named, std::string("USD")), ProblemList{"Two ad groups are called \" brand\"."});

    named.adGroups[0].draft.defaultBid = Money("60", "USD");
    EXPECT_EQ(CreationValidator::plan(named, std::string("USD")),
              (ProblemList{"The default bid ($60.00) is higher than the campaign's daily budget ($50.00).",
                        "Two ad groups are called \" brand\"."}));
}

}  // namespace
}  // namespace zentor
