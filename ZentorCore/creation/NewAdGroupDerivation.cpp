#include "ZentorCore/creation/NewAdGroupDerivation.h"

#include "ZentorCore/creation/CreateSheetChoice.h"
#include "ZentorCore/creation/CreationForm.h"
#include "ZentorCore/platform/TextTrimming.h"

namespace zentor::NewAdGroupDerivation {

NewAdGroupDerived derive(const NewAdGroupState& state, const std::vector<CampaignNode>& campaigns,
                         const std::optional<std::string>& accountCurrency) {
    namespace Choice = CreateSheetChoice;
    NewAdGroupDerived derived;
    derived.effectiveCampaignId = Choice::effectiveCampaignId(campaigns, state.campaignId);
    const CampaignNode* campaign = Choice::campaign(campaigns, derived.effectiveCampaignId);
    derived.knownCurrency = Choice::knownCurrency(campaign, accountCurrency);
    derived.currency = Choice::pricingCurrency(derived.knownCurrency, state.typedCurrency);
    derived.createTitle =
        state.status == CreationStatus::enabled ? "Create ENABLED ad group" : "Create paused ad group";

    const bool named = !trimmedHorizontalSpace(state.name).empty();
    if (!campaign)
        derived.formHint = "Pick a campaign.";
    else
        derived.formHint = named ? "Enter the default bid." : "Enter a name.";

    const auto bid = CreationForm::parseAmount(state.bidText);
    if (!campaign || !bid || !named) return derived;

    PlannedAdGroup group;
    group.draft.campaignId = campaign->id;
    group.draft.name = std::string(trimmedSpaceAndLineBreaks(state.name));
    group.draft.defaultBid = Money(*bid, derived.currency);
    group.draft.searchMatch = state.searchMatch;
    group.draft.status = state.status;
    group.draft.targeting = Choice::phoneAndPadTargeting();

    derived.plan = Choice::planInCampaign(*campaign, std::move(group));
    return derived;
}

}  // namespace zentor::NewAdGroupDerivation
