#pragma once

#include <vector>

#include "Zentor/campaigns/DrillMenuItem.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/DrillTree.h"

namespace zentor {

class AppSession;

// The create entries of a campaign or ad group row: each opens a create sheet through the
// session's create request, aimed at that row (an ad group row also names the campaign holding
// it, as far as the loaded drill-down knows it). A keyword row has none.
std::vector<DrillMenuItem> createRowMenuItems(const DrillRow& row, AppSession* session);

// The campaign whose loaded ad groups include the ad group.
std::optional<std::int64_t> campaignHoldingAdGroup(const std::vector<CampaignNode>& campaigns,
                                                   std::int64_t adGroupId);

}  // namespace zentor
