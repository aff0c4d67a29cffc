#include "ZentorCore/creation/AddNegativesDerivation.h"

#include "ZentorCore/creation/AddKeywordsDerivation.h"
#include "ZentorCore/creation/CreateSheetChoice.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor::AddNegativesDerivation {

namespace Choice = CreateSheetChoice;

namespace {

std::optional<std::vector<ExistingKeywordRef>> ownKeywords(const AddNegativesState& state, const CampaignNode* campaign,
                                                           const AdGroupNode* group) {
    if (!state.wholeCampaign) {
        if (!group) return std::nullopt;
        return Choice::keywordRefs(*group);
    }
    if (!campaign || !campaign->childrenLoaded) return std::nullopt;
    std::vector<ExistingKeywordRef> refs;
    for (const auto& each : campaign->adGroups)
        for (const auto& keyword : each.keywords) refs.push_back({keyword.text, keyword.matchType});
    return refs;
}

std::string title(std::size_t count, std::size_t blocking) {
    const auto n = static_cast<std::int64_t>(count);
    std::string text = "Add " + counted(n, "negative keyword");
    if (blocking >= 1) {
        const auto blockers = static_cast<std::int64_t>(blocking);
        text +=
            " (" + formatInt(blockers) + " " + std::string(nounFor(blockers, "blocks", "block")) + " your keywords)";
    }
    return text;
}

}  // namespace

AddNegativesTarget target(const AddNegativesState& state, const std::vector<CampaignNode>& campaigns) {
    AddNegativesTarget target;
    target.effectiveCampaignId = Choice::effectiveCampaignId(campaigns, state.campaignId);
    const CampaignNode* campaign = Choice::campaign(campaigns, target.effectiveCampaignId);
    target.effectiveAdGroupId = Choice::effectiveAdGroupId(campaign, state.adGroupId);
    target.existingKey = formatInt(target.effectiveCampaignId.value_or(0)) + "-" +
                         formatInt(state.wholeCampaign ? 0 : target.effectiveAdGroupId.value_or(-1));
    if (target.effectiveCampaignId && (state.wholeCampaign || target.effectiveAdGroupId))
        target.toRead =
            NegativesScope{*target.effectiveCampaignId, state.wholeCampaign ? std::nullopt : target.effectiveAdGroupId};
    return target;
}

CreationForm::NegativeParseResult parse(const std::string& text, KeywordMatchType defaultMatch,
                                        const ExistingNegatives& existing) {
    static const std::vector<ExistingKeywordRef> none;
    const bool loaded = existing.kind == ExistingNegatives::Kind::loaded;
    return CreationForm::parseNegatives(text, defaultMatch, loaded ? existing.list : none);
}

AddNegativesDerived derive(const AddNegativesState& state, const std::vector<CampaignNode>& campaigns,
                           const std::optional<std::string>& accountCurrency, const AddNegativesTarget& target,
                           const ExistingNegatives& existing, const CreationForm::NegativeParseResult& parsed,
                           bool campaignLoadFailed) {
    using Kind = ExistingNegatives::Kind;
    AddNegativesDerived derived;
    const CampaignNode* campaign = Choice::campaign(campaigns, target.effectiveCampaignId);
    const AdGroupNode* group = Choice::adGroup(campaign, target.effectiveAdGroupId);
    derived.knownCurrency = Choice::knownCurrency(campaign, accountCurrency);
    derived.ownKeywords = ownKeywords(state, campaign, group);
    if (derived.ownKeywords) derived.conflicts = NegativeConflicts::find(parsed.negatives, *derived.ownKeywords);
    derived.blocking = NegativeConflicts::blockingNegativeCount(derived.conflicts);

    if (existing.kind == Kind::failed)
        derived.existingNote = "Could not check existing negatives; Apple will reject repeats";
    else if (existing.kind == Kind::loading && target.toRead)
        derived.existingNote = "Checking the negative keywords that are already there…";
    if (existing.kind == Kind::loaded) derived.alreadyCount = static_cast<std::int64_t>(parsed.alreadyThere.size());
    derived.statsInReview = !parsed.rejected.empty() || !parsed.duplicates.empty() || !parsed.alreadyThere.empty() ||
                            existing.kind == Kind::failed;

    const bool loading = campaign && !campaign->childrenLoaded;
    derived.loadFailed = loading && campaignLoadFailed;
    if (!state.wholeCampaign && loading)
        derived.adGroupHint = derived.loadFailed ? adGroupsLoadFailedText : adGroupsLoadingText;

    if (!campaign)
        derived.formHint = "Pick a campaign.";
    else if (!state.wholeCampaign && !group)
        derived.formHint = loading ? *derived.adGroupHint : "This campaign has no ad group.";
    else if (existing.kind == Kind::loading)
        derived.formHint = "Checking the negative keywords that are already there…";
    else
        derived.formHint = "Paste at least one negative keyword.";
    derived.createTitle = title(parsed.negatives.size(), derived.blocking);

    if (!campaign || parsed.negatives.empty() || existing.kind == Kind::loading) return derived;
    if (!state.wholeCampaign && !group) return derived;

    if (state.wholeCampaign) {
        CreationPlan plan;
        plan.existingCampaign = Choice::existingCampaignRef(*campaign);
        plan.campaignNegatives = parsed.negatives;
        derived.plan = std::move(plan);
    } else {
        PlannedAdGroup planned;
        planned.draft = Choice::existingAdGroupDraft(campaign->id, group->name, derived.knownCurrency.value_or("USD"));
        planned.negativeKeywords = parsed.negatives;
        planned.existingId = group->id;
        derived.plan = Choice::planInCampaign(*campaign, std::move(planned));
    }
    return derived;
}

}  // namespace zentor::AddNegativesDerivation
