#include "SheetFixtures.h"
#include "ZentorCore/creation/NewAdGroupDerivation.h"

#include <gtest/gtest.h>

namespace zentor::newAdGroupSheet_tests {

using namespace sheetfixtures;

TEST(NewAdGroupDerivation, CampaignChoiceAndHints) {
    const std::vector<CampaignNode> loaded{campaign(812, "Brand"), campaign(813, "Generic")};
    struct Case {
        const char* what;
        std::vector<CampaignNode> campaigns;
        std::optional<std::int64_t> chosen;
        const char* name;
        const char* bid;
        std::optional<std::int64_t> effective;
        const char* hint;
        bool plan;
    };
    const Case cases[] = {
        {"nothing loaded", {}, std::nullopt, "Core", "1", std::nullopt, "Pick a campaign.", false},
        {"first loaded campaign", loaded, std::nullopt, "Core", "1", 812, "Enter the default bid.", true},
        {"named campaign", loaded, 813, "Core", "1", 813, "Enter the default bid.", true},
        {"campaign not loaded", loaded, 999, "Core", "1", 999, "Pick a campaign.", false},
        {"bid does not read", loaded, std::nullopt, "Core", "abc", 812, "Enter the default bid.", false},
        {"name of spaces", loaded, std::nullopt, "   ", "1", 812, "Enter a name.", false},
    };
    for (const auto& c : cases) {
        NewAdGroupState state;
        state.campaignId = c.chosen;
        state.name = c.name;
        state.bidText = c.bid;
        const auto d = NewAdGroupDerivation::derive(state, c.campaigns, std::nullopt);
        EXPECT_EQ(d.effectiveCampaignId, c.effective) << c.what;
        EXPECT_EQ(d.formHint, c.hint) << c.what;
        EXPECT_EQ(d.plan.has_value(), c.plan) << c.what;
    }
}

TEST(NewAdGroupDerivation, CurrencyComesFromBudgetThenAccountThenTyped) {
    struct Case {
        std::optional<std::string> budget;
        std::optional<std::string> account;
        const char* typed;
        std::optional<std::string> known;
        const char* currency;
    };
    const Case cases[] = {
        {"EUR", "USD", "gbp", "EUR", "EUR"},
        {std::nullopt, "GBP", "usd", "GBP", "GBP"},
        {std::nullopt, std::nullopt, " usd", std::nullopt, "USD"},
        {std::nullopt, std::nullopt, "\tchf ", std::nullopt, "CHF"},
    };
    for (const auto& c : cases) {
        NewAdGroupState state;
        state.name = "Core";
        state.bidText = "1.5";
        state.typedCurrency = c.typed;
        const auto d = NewAdGroupDerivation::derive(state, {campaign(1, "A", c.budget)}, c.account);
        EXPECT_EQ(d.knownCurrency, c.known) << c.typed;
        ASSERT_TRUE(d.plan) << c.typed;
        EXPECT_EQ(d.plan->adGroups[0].draft.defaultBid, Money("1.50", c.currency)) << c.typed;
    }
}

TEST(NewAdGroupDerivation, PlanHoldsTheAdGroupAloneInTheExistingCampaign) {
    NewAdGroupState state;
    state.name = " Core \n";
    state.bidText = "2";
    state.status = CreationStatus::enabled;
    state.searchMatch = true;
    const auto d = NewAdGroupDerivation::derive(state, {campaign(812, "Brand", "USD")}, std::nullopt);
    EXPECT_EQ(d.createTitle, "Create ENABLED ad group");
    ASSERT_TRUE(d.plan);
    EXPECT_FALSE(d.plan->campaign);
    EXPECT_EQ(d.plan->existingCampaign, (ExistingCampaignRef{812, "Brand", Money("100.00", "USD")}));
    ASSERT_EQ(d.plan->adGroups.size(), 1u);
    const auto& group = d.plan->adGroups[0];
    EXPECT_EQ(group.draft.campaignId, 812);
    EXPECT_EQ(group.draft.name, "Core");
    EXPECT_EQ(group.draft.status, CreationStatus::enabled);
    EXPECT_TRUE(group.draft.searchMatch);
    EXPECT_EQ(group.draft.targeting.deviceClasses, (std::vector<std::string>{"IPHONE", "IPAD"}));
    EXPECT_TRUE(group.keywords.empty());
    EXPECT_TRUE(group.negativeKeywords.empty());
    EXPECT_FALSE(group.existingId);
    EXPECT_FALSE(group.draft.startTime || group.draft.endTime);
    state.status = CreationStatus::paused;
    EXPECT_EQ(NewAdGroupDerivation::derive(state, {}, std::nullopt).createTitle, "Create paused ad group");
}

}  // namespace zentor::newAdGroupSheet_tests
