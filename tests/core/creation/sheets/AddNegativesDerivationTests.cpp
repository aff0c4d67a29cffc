#include "SheetFixtures.h"
#include "ZentorCore/creation/AddNegativesDerivation.h"

#include <gtest/gtest.h>

namespace zentor::addNegativesSheet_tests {

using namespace sheetfixtures;
using Kind = ExistingNegatives::Kind;

struct Derivation {
    AddNegativesTarget target;
    CreationForm::NegativeParseResult parsed;
    AddNegativesDerived derived;
};

Derivation run(const AddNegativesState& state, const std::vector<CampaignNode>& campaigns,
               const ExistingNegatives& existing, bool failed = false) {
    Derivation d;
    d.target = AddNegativesDerivation::target(state, campaigns);
    d.parsed = AddNegativesDerivation::parse(state.text, state.defaultMatch, existing);
    d.derived = AddNegativesDerivation::derive(state, campaigns, std::nullopt, d.target, existing, d.parsed, failed);
    return d;
}

std::vector<CampaignNode> loaded() {
    return {
        campaign(812, "Brand", "EUR",
                 std::vector{adGroup(4407, "Core", {keyword("best photo editor", "EXACT")}), adGroup(4408, "More")}),
        campaign(900, "Unloaded"), campaign(901, "Empty", {}, std::vector<AdGroupNode>{})};
}

TEST(AddNegativesDerivation, ExistingKeyNamesTheScope) {
    struct Case {
        std::vector<CampaignNode> campaigns;
        std::optional<std::int64_t> campaignId;
        std::optional<std::int64_t> adGroupId;
        bool whole;
        const char* key;
        std::optional<NegativesScope> toRead;
    };
    const Case cases[] = {
        {loaded(), {}, 4407, false, "812-4407", NegativesScope{812, 4407}},
        {loaded(), {}, {}, true, "812-0", NegativesScope{812, std::nullopt}},
        {loaded(), 900, {}, false, "900--1", std::nullopt},
        {{}, {}, {}, true, "0-0", std::nullopt},
    };
    for (const auto& c : cases) {
        AddNegativesState state;
        state.campaignId = c.campaignId;
        state.adGroupId = c.adGroupId;
        state.wholeCampaign = c.whole;
        const auto target = AddNegativesDerivation::target(state, c.campaigns);
        EXPECT_EQ(target.existingKey, c.key);
        EXPECT_EQ(target.toRead, c.toRead) << c.key;
    }
}

TEST(AddNegativesDerivation, HintsAndNotesWhileReading) {
    struct Case {
        const char* what;
        std::optional<std::int64_t> campaignId;
        bool whole;
        ExistingNegatives existing;
        const char* hint;
        std::optional<std::string> note;
    };
    const char* checking = "Checking the negative keywords that are already there…";
    const Case cases[] = {
        {"whole campaign reading", {}, true, ExistingNegatives::loading(), checking, checking},
        {"ad groups loading", 900, false, ExistingNegatives::loading(), "Loading this campaign's ad groups…",
         std::nullopt},
        {"no ad group", 901, false, ExistingNegatives::loading(), "This campaign has no ad group.", std::nullopt},
        {"read", {}, true, ExistingNegatives::loaded({}), "Paste at least one negative keyword.", std::nullopt},
        {"read failed",
         {},
         true,
         ExistingNegatives::failed(),
         "Paste at least one negative keyword.",
         "Could not check existing negatives; Apple will reject repeats"},
        {"no campaign", 999, true, ExistingNegatives::loading(), "Pick a campaign.", checking},
    };
    for (const auto& c : cases) {
        AddNegativesState state;
        state.campaignId = c.campaignId;
        state.wholeCampaign = c.whole;
        const auto d = run(state, loaded(), c.existing);
        EXPECT_EQ(d.derived.formHint, c.hint) << c.what;
        EXPECT_EQ(d.derived.existingNote, c.note) << c.what;
    }
}

TEST(AddNegativesDerivation, WholeCampaignPlanSkipsWhatIsAlreadyThere) {
    AddNegativesState state;
    state.text = "free\ncheap, exact\nfree app, 2.50";
    const auto existing = ExistingNegatives::loaded({{"FREE", "BROAD"}});
    const auto d = run(state, loaded(), existing);
    ASSERT_TRUE(d.derived.plan);
    EXPECT_EQ(d.derived.plan->existingCampaign->id, 812);
    EXPECT_EQ(d.derived.plan->campaignNegatives,
              (std::vector<NegativeKeywordDraft>{{"cheap", KeywordMatchType::exact}}));
    EXPECT_TRUE(d.derived.plan->adGroups.empty());
    EXPECT_EQ(d.derived.alreadyCount, 1);
    EXPECT_EQ(d.parsed.rejected.size(), 1u) << "negatives take no bids";
    EXPECT_TRUE(d.derived.statsInReview);
    EXPECT_EQ(d.derived.createTitle, "Add 1 negative keyword");
}

TEST(AddNegativesDerivation, NoPlanWhileTheReadRunsAndAPlanAfterItFails) {
    AddNegativesState state;
    state.text = "free";
    EXPECT_FALSE(run(state, loaded(), ExistingNegatives::loading()).derived.plan);
    const auto failed = run(state, loaded(), ExistingNegatives::failed());
    ASSERT_TRUE(failed.derived.plan);
    EXPECT_EQ(failed.derived.plan->campaignNegatives.size(), 1u);
    EXPECT_FALSE(failed.derived.alreadyCount);
    EXPECT_TRUE(failed.derived.statsInReview);
}

TEST(AddNegativesDerivation, OneAdGroupPlanPutsTheNegativesOnIt) {
    AddNegativesState state;
    state.adGroupId = 4408;
    state.wholeCampaign = false;
    state.text = "free";
    const auto d = run(state, loaded(), ExistingNegatives::loaded({}));
    ASSERT_TRUE(d.derived.plan);
    EXPECT_TRUE(d.derived.plan->campaignNegatives.empty());
    ASSERT_EQ(d.derived.plan->adGroups.size(), 1u);
    const auto& group = d.derived.plan->adGroups[0];
    EXPECT_EQ(group.existingId, 4408);
    EXPECT_EQ(group.existingKeywordCount, 0);
    EXPECT_EQ(group.draft.name, "More");
    EXPECT_EQ(group.draft.defaultBid, Money("0", "EUR"));
    EXPECT_EQ(group.negativeKeywords, (std::vector<NegativeKeywordDraft>{{"free", KeywordMatchType::broad}}));
}

TEST(AddNegativesDerivation, ConflictsLengthenTheTitleButNeverStopThePlan) {
    AddNegativesState state;
    state.text = "photo editor";
    const auto d = run(state, loaded(), ExistingNegatives::loaded({}));
    EXPECT_EQ(d.derived.conflicts.size(), 1u);
    EXPECT_EQ(d.derived.createTitle, "Add 1 negative keyword (1 blocks your keywords)");
    EXPECT_TRUE(d.derived.plan);

    state.text = "photo\neditor\nfree";
    EXPECT_EQ(run(state, loaded(), ExistingNegatives::loaded({})).derived.createTitle,
              "Add 3 negative keywords (2 block your keywords)");
}

TEST(AddNegativesDerivation, UnloadedCampaignCannotBeCheckedAgainstItsKeywords) {
    AddNegativesState state;
    state.campaignId = 900;
    state.text = "photo editor";
    const auto d = run(state, loaded(), ExistingNegatives::loaded({}));
    EXPECT_FALSE(d.derived.ownKeywords);
    EXPECT_TRUE(d.derived.conflicts.empty());
    EXPECT_EQ(d.derived.createTitle, "Add 1 negative keyword");
    EXPECT_TRUE(d.derived.plan);
}

TEST(AddNegativesDerivation, ExistingNegativesCompareByKindAndList) {
    EXPECT_EQ(ExistingNegatives::loading(), ExistingNegatives::loading());
    EXPECT_EQ(ExistingNegatives::failed(), ExistingNegatives::failed());
    EXPECT_NE(ExistingNegatives::loaded({}), ExistingNegatives::loading());
    EXPECT_NE(ExistingNegatives::loaded({{"a", "BROAD"}}), ExistingNegatives::loaded({{"a", "EXACT"}}));
}

}  // namespace zentor::addNegativesSheet_tests
