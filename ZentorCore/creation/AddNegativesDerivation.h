#pragma once

#include "ZentorCore/api/ExistingKeywordRef.h"
#include "ZentorCore/creation/CreationForm.h"
#include "ZentorCore/creation/CreationModel.h"
#include "ZentorCore/creation/CreationPlan.h"
#include "ZentorCore/creation/NegativeConflicts.h"
#include "ZentorCore/drill/DrillTree.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// What the add negatives sheet knows of the negatives already in the chosen scope.
struct ExistingNegatives {
    enum class Kind { loaded, loading, failed };
    Kind kind = Kind::loading;
    std::vector<ExistingKeywordRef> list{};  // only when loaded: as Apple returned them

    static ExistingNegatives loaded(std::vector<ExistingKeywordRef> list) { return {Kind::loaded, std::move(list)}; }
    static ExistingNegatives loading() { return {}; }
    static ExistingNegatives failed() { return {Kind::failed, {}}; }

    friend bool operator==(const ExistingNegatives&, const ExistingNegatives&) = default;
};

// The form of the add negative keywords sheet, as typed.
struct AddNegativesState {
    std::optional<std::int64_t> campaignId{};
    std::optional<std::int64_t> adGroupId{};
    bool wholeCampaign = true;
    std::string text{};
    KeywordMatchType defaultMatch = KeywordMatchType::broad;
};

// The scope whose negatives are read: a campaign, or one of its ad groups.
struct NegativesScope {
    std::int64_t campaignId = 0;
    std::optional<std::int64_t> adGroupId{};  // none: the campaign's own negatives

    friend bool operator==(const NegativesScope&, const NegativesScope&) = default;
};

struct AddNegativesTarget {
    std::optional<std::int64_t> effectiveCampaignId{};
    std::optional<std::int64_t> effectiveAdGroupId{};
    std::string existingKey{};               // "812-0", "812-4407", "812--1"
    std::optional<NegativesScope> toRead{};  // none: nothing to ask about
};

struct AddNegativesDerived {
    std::optional<std::string> knownCurrency{};
    std::optional<std::vector<ExistingKeywordRef>> ownKeywords{};  // none: not known
    std::vector<NegativeConflict> conflicts{};
    std::size_t blocking = 0;
    std::optional<std::string> existingNote{};
    std::optional<std::int64_t> alreadyCount{};  // only once the present negatives are known
    std::optional<std::string> adGroupHint{};
    bool loadFailed = false;  // the campaign's ad groups could not be loaded
    bool statsInReview = false;
    std::optional<CreationPlan> plan{};
    std::string formHint{};
    std::string createTitle{};
};

namespace AddNegativesDerivation {

AddNegativesTarget target(const AddNegativesState& state, const std::vector<CampaignNode>& campaigns);

// The pasted list against the negatives known to be there (none unless loaded).
CreationForm::NegativeParseResult parse(const std::string& text, KeywordMatchType defaultMatch,
                                        const ExistingNegatives& existing);

AddNegativesDerived derive(const AddNegativesState& state, const std::vector<CampaignNode>& campaigns,
                           const std::optional<std::string>& accountCurrency, const AddNegativesTarget& target,
                           const ExistingNegatives& existing, const CreationForm::NegativeParseResult& parsed,
                           bool campaignLoadFailed);

}  // namespace AddNegativesDerivation

}  // namespace zentor
