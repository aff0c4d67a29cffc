#include "ZentorCore/creation/CreateSheetChoice.h"

#include "ZentorCore/creation/CreationForm.h"
#include "ZentorCore/platform/TextTrimming.h"
#include "ZentorCore/platform/Unicode.h"

#include <algorithm>

namespace zentor::CreateSheetChoice {

std::optional<std::int64_t> effectiveCampaignId(const std::vector<CampaignNode>& campaigns,
                                                std::optional<std::int64_t> chosen) {
    if (chosen) return chosen;
    if (!campaigns.empty()) return campaigns.front().id;
    return std::nullopt;
}

const CampaignNode* campaign(const std::vector<CampaignNode>& campaigns, std::optional<std::int64_t> id) {
    if (!id) return nullptr;
    auto it = std::find_if(campaigns.begin(), campaigns.end(), [&](const CampaignNode& c) { return c.id == *id; });
    return it == campaigns.end() ? nullptr : &*it;
}

std::optional<std::int64_t> effectiveAdGroupId(const CampaignNode* campaign, std::optional<std::int64_t> chosen) {
    if (!campaign) return std::nullopt;
    if (chosen && adGroup(campaign, chosen)) return chosen;
    if (!campaign->adGroups.empty()) return campaign->adGroups.front().id;
    return std::nullopt;
}

const AdGroupNode* adGroup(const CampaignNode* campaign, std::optional<std::int64_t> id) {
    if (!campaign || !id) return nullptr;
    const auto& groups = campaign->adGroups;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const AdGroupNode& g) { return g.id == *id; });
    return it == groups.end() ? nullptr : &*it;
}

std::optional<std::string> knownCurrency(const CampaignNode* campaign, const std::optional<std::string>& account) {
    if (campaign && campaign->dailyBudget) return campaign->dailyBudget->currency;
    return account;
}

std::string typedCurrencyCode(std::string_view typed) { return unicodeUppercased(trimmedHorizontalSpace(typed)); }

std::string pricingCurrency(const std::optional<std::string>& known, std::string_view typed) {
    return known ? *known : typedCurrencyCode(typed);
}

AdGroupTargetingDraft phoneAndPadTargeting() { return AdGroupTargetingDraft{{"IPHONE", "IPAD"}}; }

ExistingCampaignRef existingCampaignRef(const CampaignNode& campaign) {
    return ExistingCampaignRef{campaign.id, campaign.name, campaign.dailyBudget};
}

CreationPlan planInCampaign(const CampaignNode& campaign, PlannedAdGroup adGroup) {
    CreationPlan plan;
    plan.existingCampaign = existingCampaignRef(campaign);
    plan.adGroups.push_back(std::move(adGroup));
    return plan;
}

AdGroupDraft existingAdGroupDraft(std::int64_t campaignId, std::string name, std::string currency) {
    AdGroupDraft draft;
    draft.campaignId = campaignId;
    draft.name = std::move(name);
    draft.defaultBid = Money("0", std::move(currency));
    draft.targeting = phoneAndPadTargeting();
    return draft;
}

std::vector<ExistingKeywordRef> keywordRefs(const AdGroupNode& adGroup) {
    std::vector<ExistingKeywordRef> refs;
    refs.reserve(adGroup.keywords.size());
    for (const auto& keyword : adGroup.keywords) refs.push_back({keyword.text, keyword.matchType});
    return refs;
}

bool amountInvalid(std::string_view text) { return !text.empty() && !CreationForm::parseAmount(text); }

std::string statusHint(CreationStatus status) {
    return status == CreationStatus::enabled ? "Enabled: it can start spending right away."
                                             : "Paused: nothing spends until you enable it in Apple Ads.";
}

}  // namespace zentor::CreateSheetChoice
