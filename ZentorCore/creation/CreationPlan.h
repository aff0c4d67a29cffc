#pragma once

#include "ZentorCore/api/Money.h"
#include "ZentorCore/creation/CreationModel.h"
#include "ZentorCore/creation/KeywordKeyList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The campaign a plan adds to.
struct ExistingCampaignRef {
    std::int64_t id = 0;
    std::string name{};
    std::optional<Money> dailyBudget{};  // none when not known

    friend bool operator==(const ExistingCampaignRef&, const ExistingCampaignRef&) = default;
};

// One ad group of a plan. For an existing ad group only the draft's name is used.
struct PlannedAdGroup {
    AdGroupDraft draft{};
    std::vector<KeywordDraft> keywords{};
    std::vector<NegativeKeywordDraft> negativeKeywords{};
    std::optional<std::int64_t> existingId{};  // none: a new ad group is created
    std::int64_t existingKeywordCount = 0;
    // The comparison keys of `keywords` as the keyword parser made them, one each, or none to
    // have the validator make them. Whoever changes the keywords' texts or match types clears them.
    KeywordKeyList keywordKeys{};

    friend bool operator==(const PlannedAdGroup&, const PlannedAdGroup&) = default;
};

// Everything one create sheet sends in one run. A valid plan has exactly one of `campaign`
// and `existingCampaign` and creates something (see CreationValidator::plan).
struct CreationPlan {
    std::optional<CampaignDraft> campaign{};
    std::optional<ExistingCampaignRef> existingCampaign{};
    std::vector<NegativeKeywordDraft> campaignNegatives{};
    std::vector<PlannedAdGroup> adGroups{};  // in the order they are created and reported

    std::int64_t keywordCount() const;
    std::int64_t negativeCount() const;
    std::optional<Money> worstCaseDailySpend() const;
    bool createsEnabledItems() const;
    bool addsLiveKeywords() const;
    bool createsNewContainers() const;

    // The review text, line by line. The review step picks lines by their first words
    // ("WARNING", "Worst case"), so those openings are fixed.
    std::vector<std::string> summaryLines() const;

    friend bool operator==(const CreationPlan&, const CreationPlan&) = default;
};

}  // namespace zentor
