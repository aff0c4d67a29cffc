/*
 * Checks how the state of a form for adding keywords becomes a target ad group, parsed keywords,
 * hints and finally a plan. A small helper runs the three stages in the order they depend on each
 * other, and the tests look at the result of each stage. The campaigns come from fixtures that
 * tell ad groups not yet loaded from an empty list. A plan appears only when there is an ad group,
 * a usable bid or none, and at least one keyword left after skipping.
 */
#include "SheetFixtures.h"
#include "ZentorCore/creation/AddKeywordsDerivation.h"

#include <gtest/gtest.h>

namespace zentor::addKeywordsSheet_tests {

using namespace sheetfixtures;

// Keeps the results of all three stages, since some checks concern the target or the parsed text
// and not the final outcome.
struct Derivation {
    AddKeywordsTarget target;
    KeywordParseResult parsed;
    AddKeywordsDerived derived;
};

// The order is needed: parsing uses the target, to find keywords the ad group already has, and
// deriving uses both. The last argument says that loading the ad groups failed.
Derivation run(const AddKeywordsState& state, const std::vector<CampaignNode>& campaigns,
               std::optional<std::string> account = std::nullopt, bool failed = false) {
    Derivation d;
    d.target = AddKeywordsDerivation::target(state, campaigns, account);
    d.parsed = AddKeywordsDerivation::parse(state.text, state.defaultMatch, d.target);
    d.derived = AddKeywordsDerivation::derive(state, campaigns, d.target, d.parsed, failed);
    return d;
}

// Campaign 812 is loaded, with two ad groups, one of which already holds a keyword. Campaign 900
// has no ad group list yet, which gives a loading hint and not the one about having no ad group.
std::vector<CampaignNode> loaded() {
    return {campaign(812, "Brand", "EUR",
                     std::vector{adGroup(4407, "Core", {keyword("photo editor", "EXACT")}), adGroup(4408, "More")}),
            campaign(900, "Unloaded")};
}

TEST(AddKeywordsDerivation, PickingAndHints) {
    struct Case {
        const char* what;
        std::vector<CampaignNode> campaigns;
        // These two are what was picked in the form; adGroup below is the one expected to be used.
        std::optional<std::int64_t> campaignId;
        std::optional<std::int64_t> adGroupId;
        const char* bid;
        bool failed;
        std::optional<std::int64_t> adGroup;
        const char* hint;
    };
    // An ad group that is not in the campaign falls back to the first one, so 1 becomes 4407, but
    // an unknown campaign such as 999 does not fall back. The last case has both a bad bid and no
    // keywords, and the hint about the bid wins.
    const Case cases[] = {
        {"nothing loaded", {}, {}, {}, "", false, {}, "Pick a campaign."},
        {"first campaign and ad group", loaded(), {}, {}, "", false, 4407, "Paste at least one keyword."},
        {"named ad group", loaded(), 812, 4408, "", false, 4408, "Paste at least one keyword."},
        {"foreign ad group falls back", loaded(), 812, 1, "", false, 4407, "Paste at least one keyword."},
        {"campaign not loaded", loaded(), 999, {}, "", false, {}, "Pick a campaign."},
        {"ad groups loading", loaded(), 900, {}, "", false, {}, "Loading this campaign's ad groups…"},
        {"ad groups failed", loaded(), 900, {}, "", true, {}, "Could not load this campaign's ad groups."},
        {"no ad group",
         {campaign(5, "Empty", {}, std::vector<AdGroupNode>{})},
         {},
         {},
         "",
         false,
         {},
         "This campaign has no ad group. Create one first."},
        {"bid not a number", loaded(), {}, {}, "abc", false, 4407, "The bid is not a number."},
    };
    for (const auto& c : cases) {
        AddKeywordsState state;
        state.campaignId = c.campaignId;
        state.adGroupId = c.adGroupId;
        state.bidText = c.bid;
        const auto d = run(state, c.campaigns, std::nullopt, c.failed);
        EXPECT_EQ(d.target.effectiveAdGroupId, c.adGroup) << c.what;
        EXPECT_EQ(d.derived.formHint, c.hint) << c.what;
        EXPECT_FALSE(d.derived.plan) << c.what;
    }
}

TEST(AddKeywordsDerivation, DefaultBidFillsKeywordsWithoutTheirOwnInTheBudgetCurrency) {
    AddKeywordsState state;
    state.bidText = "1.5";
    state.text = "filters\nbest camera, exact, 2.50";
    // The account currency is USD, but the campaign's budget is in EUR and takes precedence.
    const auto d = run(state, loaded(), std::string("USD"));
    EXPECT_EQ(d.target.knownCurrency, "EUR");
    ASSERT_TRUE(d.derived.plan);
    const auto& group = d.derived.plan->adGroups.at(0);
    ASSERT_EQ(group.keywords.size(), 2u);
    // "filters" has no bid and takes the typed 1.5; the next keyword keeps its own 2.50.
    EXPECT_EQ(group.keywords[0].bid, Money("1.50", "EUR"));
    EXPECT_EQ(group.keywords[1].bid, Money("2.50", "EUR"));
    // The typed bid goes to the keywords only; the draft of the existing ad group keeps a zero
    // bid.
    EXPECT_EQ(group.draft.defaultBid, Money("0", "EUR"));
    EXPECT_EQ(group.draft.name, "Core");
    EXPECT_EQ(group.existingId, 4407);
    EXPECT_EQ(group.existingKeywordCount, 1);
    EXPECT_EQ(d.derived.createTitle, "Add 2 keywords");
    EXPECT_FALSE(d.derived.statsInReview);
}

TEST(AddKeywordsDerivation, TypedCurrencyPricesWhenNothingIsKnown) {
    AddKeywordsState state;
    // Used because neither the campaign nor the account gives a currency; the space is trimmed and
    // the letters are upper-cased.
    state.typedCurrency = " eur";
    state.bidText = "2";
    state.text = "filters";
    const auto d = run(state, {campaign(1, "A", {}, std::vector{adGroup(2, "G")})});
    EXPECT_FALSE(d.target.knownCurrency);
    ASSERT_TRUE(d.derived.plan);
    EXPECT_EQ(d.derived.plan->adGroups[0].keywords[0].bid, Money("2.00", "EUR"));
}

TEST(AddKeywordsDerivation, WithoutADefaultBidKeywordsKeepNone) {
    AddKeywordsState state;
    state.text = "filters";
    const auto d = run(state, loaded());
    ASSERT_TRUE(d.derived.plan);
    // The bid stays empty and is not set to zero.
    EXPECT_FALSE(d.derived.plan->adGroups[0].keywords[0].bid);
    EXPECT_EQ(d.derived.createTitle, "Add 1 keyword");
}

TEST(AddKeywordsDerivation, EverythingSkippedGivesNoPlan) {
    AddKeywordsState state;
    // Both lines match the loaded "photo editor" once case and repeated spaces are ignored, so
    // nothing is left to add.
    state.text = "Photo Editor\nphoto  editor";
    const auto d = run(state, loaded());
    EXPECT_FALSE(d.derived.plan);
    EXPECT_EQ(d.derived.createTitle, "Add 0 keywords");
    EXPECT_EQ(d.derived.formHint, "Paste at least one keyword.");
    // Only the sum is checked, so a line may count either as already present or as a duplicate.
    EXPECT_EQ(d.parsed.alreadyInAdGroup.size() + d.parsed.duplicates.size(), 2u);
    EXPECT_TRUE(d.derived.statsInReview);
}

TEST(AddKeywordsDerivation, LoadingHintShowsUnderTheAdGroupPickerOnlyWhileLoading) {
    AddKeywordsState state;
    state.campaignId = 900;
    EXPECT_EQ(run(state, loaded()).derived.adGroupHint,
              std::optional<std::string>("Loading this campaign's ad groups…"));
    // The ad groups of 812 are loaded, so the hint under the picker goes away, although the form
    // still lacks keywords.
    state.campaignId = 812;
    EXPECT_FALSE(run(state, loaded()).derived.adGroupHint);
}

}  // namespace zentor::addKeywordsSheet_tests
