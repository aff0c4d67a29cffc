#pragma once

#include "ZentorCore/api/AdGroup.h"
#include "ZentorCore/api/Campaign.h"
#include "ZentorCore/api/Keyword.h"
#include "ZentorCore/api/ReportRows.h"
#include "ZentorCore/drill/DrillTree.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace zentor {

// Turns what the Apple Ads API gives for one app and one report range into the campaign
// tree: entities and report rows joined by id, statuses and paused flags derived, inherited
// keyword bids, every level sorted by spend (then name in the current locale's order).
// Pure and stateless; safe from any thread.
namespace DrillDownBuilder {

// The lists may mix entities of several campaigns. With `loadedCampaignIds`, only campaigns
// in the set get their ad groups (an empty set gives a tree of campaigns alone); without
// it, every campaign does.
std::vector<CampaignNode> build(const std::vector<Campaign>& campaigns, const std::vector<AdGroup>& adGroups,
                                const std::vector<Keyword>& keywords, const std::vector<EntityReportRow>& campaignRows,
                                const std::vector<EntityReportRow>& adGroupRows,
                                const std::vector<KeywordReportRow>& keywordRows,
                                const std::optional<std::set<std::int64_t>>& loadedCampaignIds);

// Campaigns only, reordered by spend then name.
std::vector<CampaignNode> sortedBySpend(std::vector<CampaignNode> campaigns);

// Without paused nodes at every level; nothing else changes (parents keep their numbers).
std::vector<CampaignNode> hidingPaused(const std::vector<CampaignNode>& campaigns);

}  // namespace DrillDownBuilder

}  // namespace zentor
