#include "ZentorCore/creation/NewCampaignDerivation.h"

#include <gtest/gtest.h>

namespace zentor::newCampaignSheet_tests {

NewCampaignDerived derived(const NewCampaignState& state, std::optional<std::string> account = std::nullopt) {
    const std::string currency = NewCampaignDerivation::currency(state, account);
    return NewCampaignDerivation::derive(state, "123456", account,
                                         NewCampaignDerivation::parseKeywords(state, currency));
}

NewCampaignState filled() {
    NewCampaignState state;
    state.name = "Spring";
    state.countries = "us; gb";
    state.budgetText = "50";
    return state;
}

TEST(NewCampaignDerivation, FreshSheetHasNoPlanAndAsksForTheName) {
    const auto d = derived(NewCampaignState{});
    EXPECT_FALSE(d.plan);
    EXPECT_EQ(d.formHint, "Enter a campaign name.");
    EXPECT_EQ(d.createTitle, "Create paused campaign");
    EXPECT_EQ(d.currency, "USD");
}

TEST(NewCampaignDerivation, HintsFollowTheFirstMissingField) {
    struct Case {
        const char* what;
        void (*edit)(NewCampaignState&);
        const char* hint;
        bool plan;
    };
    const Case cases[] = {
        {"no budget", [](NewCampaignState& s) { s.budgetText = ""; }, "Enter a daily budget.", false},
        {"budget not a number", [](NewCampaignState& s) { s.budgetText = "abc"; }, "Enter a daily budget.", false},
        {"group without name",
         [](NewCampaignState& s) {
             s.withAdGroup = true;
             s.groupBidText = "1.5";
         },
         "Enter a name for the first ad group.", false},
        {"group without bid",
         [](NewCampaignState& s) {
             s.withAdGroup = true;
             s.groupName = "Core";
         },
         "Enter the ad group's default bid.", false},
        {"group off again keeps plan",
         [](NewCampaignState& s) {
             s.withAdGroup = false;
             s.groupName = "Core";
         },
         "", true},
        {"name of line breaks only", [](NewCampaignState& s) { s.name = "\n\n"; }, "", false},
        {"name of tabs only", [](NewCampaignState& s) { s.name = " \t"; }, "Enter a campaign name.", false},
    };
    for (const auto& c : cases) {
        NewCampaignState state = filled();
        c.edit(state);
        const auto d = derived(state);
        EXPECT_EQ(d.formHint, c.hint) << c.what;
        EXPECT_EQ(d.plan.has_value(), c.plan) << c.what;
    }
}

TEST(NewCampaignDerivation, TypedCurrencyIsTrimmedAndUpperCasedWithoutAnAccountCurrency) {
    NewCampaignState state = filled();
    state.typedCurrency = " eur ";
    const auto d = derived(state);
    ASSERT_TRUE(d.plan);
    EXPECT_EQ(d.plan->campaign->dailyBudget, Money("50.00", "EUR"));
    EXPECT_EQ(derived(state, std::string("GBP")).plan->campaign->dailyBudget.currency, "GBP")
        << "a known account currency wins over the typed one";
}

TEST(NewCampaignDerivation, CampaignDraftTakesTheParsedFields) {
    NewCampaignState state = filled();
    state.name = "  Spring \n";
    state.countries = "us;gb, usa";
    const auto d = derived(state);
    ASSERT_TRUE(d.plan);
    EXPECT_EQ(d.plan->campaign->adamId, "123456");
    EXPECT_EQ(d.plan->campaign->name, "Spring");
    EXPECT_EQ(d.plan->campaign->countries, (std::vector<std::string>{"US", "GB", "USA"}));
    EXPECT_TRUE(d.plan->adGroups.empty());
    EXPECT_FALSE(d.plan->existingCampaign);
}

TEST(NewCampaignDerivation, CreateTitleCountsTheFirstAdGroupsKeywords) {
    struct Case {
        CreationStatus status;
        const char* keywords;
        const char* title;
    };
    const Case cases[] = {
        {CreationStatus::paused, "", "Create paused campaign and ad group"},
        {CreationStatus::paused, "photo editor", "Create paused campaign with 1 keyword"},
        {CreationStatus::enabled, "a\nb\nc", "Create ENABLED campaign with 3 keywords"},
    };
    for (const auto& c : cases) {
        NewCampaignState state = filled();
        state.status = c.status;
        state.withAdGroup = true;
        state.groupName = "Core";
        state.groupBidText = "1.50";
        state.groupStatus = CreationStatus::enabled;  // never changes the title
        state.keywordText = c.keywords;
        EXPECT_EQ(derived(state).createTitle, c.title);
    }
}

TEST(NewCampaignDerivation, FirstAdGroupHasNoCampaignIdNoDatesAndPhoneAndPad) {
    NewCampaignState state = filled();
    state.start = TimePoint{} + std::chrono::hours(24 * 400);
    state.end = TimePoint{} + std::chrono::hours(24 * 500);
    state.withAdGroup = true;
    state.groupName = " Core ";
    state.groupBidText = "$1,5";
    state.searchMatch = true;
    state.keywordText = "photo editor, exact, 2.50\nfilters";
    const auto d = derived(state);
    ASSERT_TRUE(d.plan);
    ASSERT_EQ(d.plan->adGroups.size(), 1u);
    const auto& group = d.plan->adGroups[0];
    EXPECT_EQ(group.draft.campaignId, 0);
    EXPECT_EQ(group.draft.name, "Core");
    EXPECT_EQ(group.draft.defaultBid, Money("1.50", "USD"));
    EXPECT_TRUE(group.draft.searchMatch);
    EXPECT_FALSE(group.draft.startTime);
    EXPECT_FALSE(group.draft.endTime);
    EXPECT_EQ(group.draft.targeting.deviceClasses, (std::vector<std::string>{"IPHONE", "IPAD"}));
    ASSERT_EQ(group.keywords.size(), 2u);
    EXPECT_EQ(group.keywords[0].bid, Money("2.50", "USD"));
    EXPECT_FALSE(group.keywords[1].bid);
    EXPECT_FALSE(group.existingId);
    EXPECT_TRUE(d.plan->campaign->startTime);
}

TEST(NewCampaignDerivation, AddingACountryRewritesTheFieldInParsedForm) {
    EXPECT_EQ(NewCampaignDerivation::addCountry("us gb", "FR"), "US, GB, FR");
    EXPECT_EQ(NewCampaignDerivation::addCountry("us", "US"), "US");
    EXPECT_EQ(NewCampaignDerivation::addCountry("", "DE"), "DE");
}

}  // namespace zentor::newCampaignSheet_tests
