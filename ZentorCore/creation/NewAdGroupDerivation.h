#pragma once

#include "ZentorCore/creation/CreationModel.h"
#include "ZentorCore/creation/CreationPlan.h"
#include "ZentorCore/drill/DrillTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The form of the new ad group sheet, as typed.
struct NewAdGroupState {
    std::optional<std::int64_t> campaignId{};  // the chosen campaign; none: the first loaded
    std::string name{};
    std::string bidText{};
    bool searchMatch = false;
    CreationStatus status = CreationStatus::paused;
    std::string typedCurrency = "USD";
};

struct NewAdGroupDerived {
    std::optional<std::int64_t> effectiveCampaignId{};
    std::optional<std::string> knownCurrency{};  // shown instead of the typed one; the shell's account currency
    std::string currency{};                      // of the default bid
    std::optional<CreationPlan> plan{};
    std::string formHint{};
    std::string createTitle{};
};

namespace NewAdGroupDerivation {

NewAdGroupDerived derive(const NewAdGroupState& state, const std::vector<CampaignNode>& campaigns,
                         const std::optional<std::string>& accountCurrency);

}  // namespace NewAdGroupDerivation

}  // namespace zentor
