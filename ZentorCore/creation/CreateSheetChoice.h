#pragma once

#include "ZentorCore/api/ExistingKeywordRef.h"
#include "ZentorCore/creation/CreationModel.h"
#include "ZentorCore/creation/CreationPlan.h"
#include "ZentorCore/drill/DrillTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// What the sheets that add to an existing campaign share: which loaded campaign and ad group
// they work on, and the currency they price in. The loaded campaigns are the campaigns model's
// drill-down in its order; a choice that names nothing loaded picks nothing.
namespace CreateSheetChoice {

// The chosen campaign, else the first loaded one.
std::optional<std::int64_t> effectiveCampaignId(const std::vector<CampaignNode>& campaigns,
                                                std::optional<std::int64_t> chosen);
const CampaignNode* campaign(const std::vector<CampaignNode>& campaigns, std::optional<std::int64_t> id);

// The chosen ad group when the campaign holds it, else the campaign's first.
std::optional<std::int64_t> effectiveAdGroupId(const CampaignNode* campaign, std::optional<std::int64_t> chosen);
const AdGroupNode* adGroup(const CampaignNode* campaign, std::optional<std::int64_t> id);

// The campaign's budget currency, else the account's.
std::optional<std::string> knownCurrency(const CampaignNode* campaign, const std::optional<std::string>& account);

// A currency the user typed, as it is sent: spaces and tabs trimmed, upper case.
std::string typedCurrencyCode(std::string_view typed);

// The known currency, else the typed one.
std::string pricingCurrency(const std::optional<std::string>& known, std::string_view typed);

// Every ad group the sheets plan targets iPhone and iPad, in that order.
AdGroupTargetingDraft phoneAndPadTargeting();

ExistingCampaignRef existingCampaignRef(const CampaignNode& campaign);

// A plan that adds one ad group, new or existing, to an existing campaign.
CreationPlan planInCampaign(const CampaignNode& campaign, PlannedAdGroup adGroup);

// The stand-in draft of an ad group that already exists: never sent, it carries the ad
// group's own name into the review and the report.
AdGroupDraft existingAdGroupDraft(std::int64_t campaignId, std::string name, std::string currency);

// The keywords of the ad group's loaded keyword nodes, in order.
std::vector<ExistingKeywordRef> keywordRefs(const AdGroupNode& adGroup);

// A typed amount that is there but does not read.
bool amountInvalid(std::string_view text);

// The hint under a status picker.
std::string statusHint(CreationStatus status);

}  // namespace CreateSheetChoice

}  // namespace zentor
