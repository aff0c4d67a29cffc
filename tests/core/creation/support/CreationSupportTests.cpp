/*
 * Checks the small lookups that supply defaults when something new is created: the account's
 * currency, the campaign holding an ad group, the country to start with and the list of countries
 * to offer. The campaign lists are built in memory by two helpers, one making a bare node and one
 * wrapping it with loaded ad groups. Results follow list order, so the order in which a test
 * writes its campaigns is part of what it checks.
 */
#include "ZentorCore/creation/CreationSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zentor {
namespace {

CampaignNode campaign(std::int64_t id, std::optional<Money> budget = std::nullopt,
                      std::optional<std::string> metricsCurrency = std::nullopt) {
    CampaignNode node;
    node.id = id;
    node.dailyBudget = std::move(budget);
    node.metrics.currency = std::move(metricsCurrency);
    return node;
}

// Takes the node by value, so a temporary from campaign() can be wrapped in place and handed back
// changed.
CampaignNode withAdGroups(CampaignNode node, std::vector<std::int64_t> ids) {
    node.childrenLoaded = true;
    for (std::int64_t id : ids) {
        AdGroupNode group;
        group.id = id;
        node.adGroups.push_back(group);
    }
    return node;
}

TEST(CreationSupportCurrency, FirstCampaignThatNamesOneDecides) {
    struct Case {
        const char* name;
        std::vector<CampaignNode> campaigns;
        std::optional<std::string> expected;
    };
    // An empty currency string counts as naming none: in the second case campaign 2 has one in
    // both its budget and its metrics, and the answer is still nullopt.
    const std::vector<Case> cases{
        {"no campaigns", {}, std::nullopt},
        {"none names one", {campaign(1), campaign(2, Money("5", ""), std::string())}, std::nullopt},
        {"second campaign's budget", {campaign(1), campaign(2, Money("10", "EUR"))}, "EUR"},
        {"empty budget currency falls to metrics", {campaign(1, Money("10", ""), "USD")}, "USD"},
        {"budget before metrics", {campaign(1, Money("10", "GBP"), "USD")}, "GBP"},
        {"first of two currencies", {campaign(1, Money("1", "USD")), campaign(2, Money("1", "EUR"))}, "USD"},
        {"kept exactly as stored", {campaign(1, std::nullopt, " eur")}, " eur"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(accountCurrencyOf(each.campaigns), each.expected) << each.name;
    }
}

TEST(CreationSupportCampaignOfAdGroup, OnlyLoadedAdGroupsCount) {
    const std::vector<CampaignNode> campaigns{campaign(1), withAdGroups(campaign(123), {76, 77}),
                                              withAdGroups(campaign(200), {77})};
    EXPECT_EQ(campaignIdOfAdGroup(77, campaigns), 123) << "the first campaign holding it";
    EXPECT_EQ(campaignIdOfAdGroup(78, campaigns), std::nullopt);
    EXPECT_EQ(campaignIdOfAdGroup(77, std::vector<CampaignNode>{campaign(123)}), std::nullopt)
        << "ad groups not loaded yet";
    EXPECT_EQ(campaignIdOfAdGroup(77, std::vector<CampaignNode>{}), std::nullopt);
}

TEST(CreationSupportDefaultCountry, KeywordFilterThenSmallestCampaignCountryThenUS) {
    EXPECT_EQ(defaultCountryOf("DE", {"GB", "AU"}), "DE");
    EXPECT_EQ(defaultCountryOf("de", {}), "de") << "as stored";
    // AU wins by string order, although GB is written first.
    EXPECT_EQ(defaultCountryOf(std::nullopt, {"GB", "AU"}), "AU");
    EXPECT_EQ(defaultCountryOf(std::nullopt, {}), "US");
}

TEST(CreationSupportKnownCountries, WorkedWithFirstThenSuggestionsUpperCasedOnce) {
    // JP and US move to the front and are not repeated later, and "us" folds into US, so the
    // length stays 14. In the next check ZZ is outside the built-in 14, which makes 15.
    EXPECT_EQ(
        knownCountriesOf({"JP", "US"}, {"FR", "us"}),
        (std::vector<std::string>{"JP", "US", "FR", "GB", "CA", "AU", "DE", "BR", "MX", "ES", "IT", "NL", "SE", "KR"}));
    EXPECT_EQ(knownCountriesOf({}, {"fr", "ZZ"}),
              (std::vector<std::string>{"FR", "ZZ", "US", "GB", "CA", "AU", "DE", "JP", "BR", "MX", "ES", "IT", "NL",
                                        "SE", "KR"}))
        << "no campaigns: the rank countries, then the suggestions; no code is checked for form";
    EXPECT_EQ(knownCountriesOf({}, {}).size(), 14u);
}

}  // namespace
}  // namespace zentor
