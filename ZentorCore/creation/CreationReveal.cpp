#include "ZentorCore/creation/CreationReveal.h"

#include <optional>

namespace zentor {

namespace {

std::optional<RowState> stateOf(const CreatedEntity& entity, const std::optional<RowState>& reloaded) {
    if (reloaded) return reloaded;
    if (entity.status) return rowStateOf(*entity.status, false);
    return std::nullopt;
}

std::optional<RowState> campaignState(const std::vector<CampaignNode>& campaigns, std::int64_t id) {
    for (const CampaignNode& campaign : campaigns)
        if (campaign.id == id) return campaign.state();
    return std::nullopt;
}

std::optional<RowState> adGroupState(const std::vector<CampaignNode>& campaigns, std::int64_t id) {
    for (const CampaignNode& campaign : campaigns)
        for (const AdGroupNode& adGroup : campaign.adGroups)
            if (adGroup.id == id) return adGroup.state();
    return std::nullopt;
}

}  // namespace

StatusFilter statusFilterAfterCreation(StatusFilter current, const CreationReport& report,
                                       const std::vector<CampaignNode>& campaigns) {
    std::vector<RowState> made;
    if (report.campaign) {
        if (auto state = stateOf(*report.campaign, campaignState(campaigns, report.campaign->id)))
            made.push_back(*state);
    }
    for (const AdGroupOutcome& outcome : report.adGroups) {
        if (!outcome.created || outcome.wasExisting) continue;
        if (auto state = stateOf(*outcome.created, adGroupState(campaigns, outcome.created->id)))
            made.push_back(*state);
    }
    for (RowState state : made)
        if (!matches(current, state)) return StatusFilter::all;
    return current;
}

}  // namespace zentor
