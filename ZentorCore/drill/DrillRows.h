#pragma once

#include "ZentorCore/drill/ColumnAvailability.h"
#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/DrillSearch.h"
#include "ZentorCore/drill/KeywordStatusIndex.h"
#include "ZentorCore/drill/OrderedDrillRows.h"
#include "ZentorCore/rank/DailyShareIndex.h"
#include "ZentorCore/rank/RankModel.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The rows of the three drill tables, made from campaigns that already carry their
// RevenueCat figures. Searching and filtering happen here; numbering names for Hide Names is
// the caller's (it registers the names in their order before asking for rows).
namespace DrillRows {

// The campaign with only the ad groups, and within them the keywords, whose state matches
// the status filter; the campaign's own state is not tested.
CampaignNode statusFiltered(const CampaignNode& campaign, const DrillFilters& filters);

// The campaigns that match the status and country filters and the search, one row each.
std::vector<DrillRow> campaignRows(const std::vector<CampaignNode>& campaigns, const DrillFilters& filters,
                                   std::string_view search, const std::optional<DrillAliases>& aliases);

// The campaign's ad groups that the status filter lets through and that match the search
// (a keyword match counts only the keywords the filter lets through).
std::vector<DrillRow> adGroupRows(const CampaignNode& campaign, std::string_view search,
                                  const std::optional<DrillAliases>& aliases, StatusFilter status = StatusFilter::all);

// What keyword rows take beside the tree: the rank check's statuses, this week's daily index
// when the screen shows it (then the rank check's own ranks are not used), and the keywords
// whose bid was set in test mode. `index`, when given, is one already made from exactly these
// statuses (used when its daily mode matches), so that rows made again need not index them again.
struct KeywordRowSources {
    const std::vector<KeywordRankStatus>& statuses;
    const DailyShareIndex* daily = nullptr;
    const std::map<std::int64_t, Money>& testBids;
    const KeywordStatusIndex* index = nullptr;
};

// The campaign's (already status-filtered) keywords, or one ad group's, that match the search.
std::vector<DrillRow> keywordRows(const CampaignNode& campaign, std::optional<std::int64_t> adGroupId,
                                  std::string_view search, const KeywordRowSources& sources,
                                  const std::optional<DrillAliases>& aliases);

// Of rows made one per keyword in the order of `made`, the indexes of those of the keywords in
// `picked`, in their order. `picked` must be a subsequence of `made` (a search or a filter
// over the same keywords), so that the rows already made are shown, not made again.
std::vector<std::uint32_t> pickedPositions(const std::vector<KeywordHitRef>& made,
                                           const std::vector<KeywordHitRef>& picked);

// Which data-dependent columns the rows can fill: RevenueCat ones when some row has the
// figure, rank and share when the rank check is loaded or some row has them. Without revenue
// in any row, rows whose numbers RevenueCat reported under a shared ad group name make that
// the RevenueCat columns' reason.
ColumnAvailability availability(const std::vector<DrillRow>& rows, bool rankLoaded, std::string revenueReason,
                                bool revenueLoading);
ColumnAvailability availability(const OrderedDrillRows& rows, bool rankLoaded, std::string revenueReason,
                                bool revenueLoading);

}  // namespace DrillRows

}  // namespace zentor
