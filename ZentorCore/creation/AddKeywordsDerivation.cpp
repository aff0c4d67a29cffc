#include "ZentorCore/creation/AddKeywordsDerivation.h"

#include "ZentorCore/creation/CreateSheetChoice.h"
#include "ZentorCore/creation/CreationForm.h"
#include "ZentorCore/creation/KeywordListParser.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/TextTrimming.h"

namespace zentor::AddKeywordsDerivation {

namespace Choice = CreateSheetChoice;

AddKeywordsTarget target(const AddKeywordsState& state, const std::vector<CampaignNode>& campaigns,
                         const std::optional<std::string>& accountCurrency) {
    AddKeywordsTarget target;
    target.effectiveCampaignId = Choice::effectiveCampaignId(campaigns, state.campaignId);
    const CampaignNode* campaign = Choice::campaign(campaigns, target.effectiveCampaignId);
    target.effectiveAdGroupId = Choice::effectiveAdGroupId(campaign, state.adGroupId);
    if (const AdGroupNode* group = Choice::adGroup(campaign, target.effectiveAdGroupId))
        target.existing = Choice::keywordRefs(*group);
    target.knownCurrency = Choice::knownCurrency(campaign, accountCurrency);
    target.bidCurrency = Choice::pricingCurrency(target.knownCurrency, state.typedCurrency);
    if (const auto bid = CreationForm::parseAmount(state.bidText)) target.defaultBid = Money(*bid, target.bidCurrency);
    return target;
}

KeywordParseResult parse(const std::string& text, KeywordMatchType defaultMatch, const AddKeywordsTarget& target) {
    KeywordParseResult parsed = KeywordListParser::parse(text, defaultMatch, target.bidCurrency, target.existing,
                                                         CreationLimits::maxKeywordLength);
    if (target.defaultBid)
        for (auto& keyword : parsed.keywords)
            if (!keyword.bid) keyword.bid = target.defaultBid;
    return parsed;
}

AddKeywordsDerived derive(const AddKeywordsState& state, const std::vector<CampaignNode>& campaigns,
                          const AddKeywordsTarget& target, const KeywordParseResult& parsed, bool campaignLoadFailed) {
    AddKeywordsDerived derived;
    const CampaignNode* campaign = Choice::campaign(campaigns, target.effectiveCampaignId);
    const AdGroupNode* group = Choice::adGroup(campaign, target.effectiveAdGroupId);
    const auto count = static_cast<std::int64_t>(parsed.keywords.size());
    derived.createTitle = "Add " + counted(count, "keyword");
    derived.bidInvalid = !state.bidText.empty() && !target.defaultBid;
    derived.statsInReview = !parsed.rejected.empty() || !parsed.duplicates.empty() || !parsed.alreadyInAdGroup.empty();
    const bool loading = campaign && !campaign->childrenLoaded;
    derived.loadFailed = loading && campaignLoadFailed;
    if (loading) derived.adGroupHint = derived.loadFailed ? adGroupsLoadFailedText : adGroupsLoadingText;

    if (!campaign)
        derived.formHint = "Pick a campaign.";
    else if (loading)
        derived.formHint = *derived.adGroupHint;
    else if (!group)
        derived.formHint = "This campaign has no ad group. Create one first.";
    else if (derived.bidInvalid)
        derived.formHint = "The bid is not a number.";
    else
        derived.formHint = "Paste at least one keyword.";

    if (!campaign || !group || count == 0) return derived;
    if (!trimmedHorizontalSpace(state.bidText).empty() && !target.defaultBid) return derived;

    PlannedAdGroup planned;
    planned.draft = Choice::existingAdGroupDraft(campaign->id, group->name, target.bidCurrency);
    planned.keywords = parsed.keywords;
    planned.keywordKeys = parsed.keywordKeys;
    planned.existingId = group->id;
    planned.existingKeywordCount = static_cast<std::int64_t>(group->keywords.size());

    derived.plan = Choice::planInCampaign(*campaign, std::move(planned));
    return derived;
}

}  // namespace zentor::AddKeywordsDerivation
