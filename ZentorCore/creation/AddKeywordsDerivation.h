#pragma once

#include "ZentorCore/api/ExistingKeywordRef.h"
#include "ZentorCore/creation/CreationModel.h"
#include "ZentorCore/creation/CreationPlan.h"
#include "ZentorCore/creation/KeywordParseResult.h"
#include "ZentorCore/drill/DrillTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The form of the add keywords sheet, as typed.
struct AddKeywordsState {
    std::optional<std::int64_t> campaignId{};
    std::optional<std::int64_t> adGroupId{};
    std::string text{};
    KeywordMatchType defaultMatch = KeywordMatchType::exact;
    std::string bidText{};
    std::string typedCurrency = "USD";
};

// Where the keywords go and what they are priced in: everything the list parse depends on.
struct AddKeywordsTarget {
    std::optional<std::int64_t> effectiveCampaignId{};
    std::optional<std::int64_t> effectiveAdGroupId{};
    std::optional<std::string> knownCurrency{};
    std::string bidCurrency{};
    std::optional<Money> defaultBid{};
    std::vector<ExistingKeywordRef> existing{};  // the chosen ad group's loaded keywords

    friend bool operator==(const AddKeywordsTarget&, const AddKeywordsTarget&) = default;
};

struct AddKeywordsDerived {
    std::optional<CreationPlan> plan{};
    std::string formHint{};
    std::string createTitle{};
    std::optional<std::string> adGroupHint{};  // under the ad group picker
    bool loadFailed = false;                   // the campaign's ad groups could not be loaded
    bool bidInvalid = false;
    bool statsInReview = false;  // something was rejected, repeated or already there
};

namespace AddKeywordsDerivation {

AddKeywordsTarget target(const AddKeywordsState& state, const std::vector<CampaignNode>& campaigns,
                         const std::optional<std::string>& accountCurrency);

// The pasted list against the target; keywords without a bid of their own take the default bid.
KeywordParseResult parse(const std::string& text, KeywordMatchType defaultMatch, const AddKeywordsTarget& target);

// `campaignLoadFailed`: the campaigns model could not load the chosen campaign's ad groups.
AddKeywordsDerived derive(const AddKeywordsState& state, const std::vector<CampaignNode>& campaigns,
                          const AddKeywordsTarget& target, const KeywordParseResult& parsed, bool campaignLoadFailed);

}  // namespace AddKeywordsDerivation

// Shown instead of the loading hint when a campaign's ad groups could not be loaded.
inline constexpr const char* adGroupsLoadFailedText = "Could not load this campaign's ad groups.";
inline constexpr const char* adGroupsLoadingText = "Loading this campaign's ad groups…";

}  // namespace zentor
