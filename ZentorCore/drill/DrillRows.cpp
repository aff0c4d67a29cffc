#include "ZentorCore/drill/DrillRows.h"

#include "ZentorCore/rank/CountryMatchText.h"
#include "ZentorCore/rank/KeywordFilter.h"

#include <utility>

namespace zentor {

namespace DrillRows {

namespace {

const std::string noShare = "\u2013";

// The fields a campaign or ad group row takes from its node alike.
template <typename Node>
DrillRow nodeRow(const Node& node, const char* prefix, DrillRow::Level level, std::optional<std::string> note) {
    DrillRow row;
    row.id = prefix + std::to_string(node.id);
    row.level = level;
    row.name = node.name;
    row.status = node.status;
    row.isPaused = node.isPaused;
    row.metrics = node.metrics;
    row.attributed = node.attributed;
    row.entityId = node.id;
    row.note = std::move(note);
    return row;
}

DrillRow campaignRow(const CampaignNode& campaign, std::optional<std::string> note) {
    DrillRow row = nodeRow(campaign, "c", DrillRow::Level::campaign, std::move(note));
    row.dailyBudget = campaign.dailyBudget;
    row.countries = campaign.countries.value_or(std::vector<std::string>{});
    return row;
}

}  // namespace

CampaignNode statusFiltered(const CampaignNode& campaign, const DrillFilters& filters) {
    if (filters.status() == StatusFilter::all) return campaign;
    CampaignNode filtered = campaign;
    filtered.adGroups.clear();
    for (const AdGroupNode& adGroup : campaign.adGroups) {
        if (!filters.matches(adGroup.state())) continue;
        AdGroupNode kept = adGroup;
        kept.keywords.clear();
        for (const KeywordNode& keyword : adGroup.keywords) {
            if (filters.matches(keyword.state())) kept.keywords.push_back(keyword);
        }
        filtered.adGroups.push_back(std::move(kept));
    }
    return filtered;
}

std::vector<DrillRow> campaignRows(const std::vector<CampaignNode>& campaigns, const DrillFilters& filters,
                                   std::string_view search, const std::optional<DrillAliases>& aliases) {
    // The campaigns are pointed to, never copied: each holds every ad group and keyword below it.
    std::vector<const CampaignNode*> kept;
    for (const CampaignNode& campaign : campaigns) {
        if (filters.matches(campaign.state()) && filters.matchesCountries(campaign.countries))
            kept.push_back(&campaign);
    }
    std::vector<DrillRow> rows;
    for (const CampaignHitRef& found : DrillSearch::campaignRefs(kept, search, aliases))
        rows.push_back(
            campaignRow(*found.campaign, DrillSearch::campaignMatchNote(found.adGroupMatches, found.keywordMatches)));
    return rows;
}

std::vector<DrillRow> adGroupRows(const CampaignNode& campaign, std::string_view search,
                                  const std::optional<DrillAliases>& aliases, StatusFilter status) {
    std::vector<DrillRow> rows;
    for (const AdGroupSearchResult& found : DrillSearch::adGroups(campaign, search, aliases, status)) {
        DrillRow& row = rows.emplace_back(nodeRow(found.adGroup, "a", DrillRow::Level::adGroup, found.note()));
        row.revenueNameShared = found.adGroup.revenueNameShared;
    }
    return rows;
}

std::vector<DrillRow> keywordRows(const CampaignNode& campaign, std::optional<std::int64_t> adGroupId,
                                  std::string_view search, const KeywordRowSources& sources,
                                  const std::optional<DrillAliases>& aliases) {
    const bool useDaily = sources.daily != nullptr;
    std::optional<KeywordStatusIndex> built;
    const KeywordStatusIndex* statuses = sources.index;
    if (!statuses || statuses->daily() != useDaily) statuses = &built.emplace(sources.statuses, useDaily);
    const std::vector<KeywordHitRef> hits = DrillSearch::keywordRefs(campaign, adGroupId, search, aliases);
    std::vector<DrillRow> rows;
    // A row is large: each is built in place, and growing the vector would move every row
    // built so far again.
    rows.reserve(hits.size());
    for (const KeywordHitRef& hit : hits) {
        const KeywordNode& keyword = *hit.keyword;
        DrillRow& row = rows.emplace_back();
        row.id = "k" + std::to_string(keyword.id);
        row.level = DrillRow::Level::keyword;
        row.name = keyword.text;
        row.status = keyword.status;
        row.isPaused = keyword.isPaused;
        row.metrics = keyword.metrics;
        row.matchType = capitalizedMatchType(keyword.matchType);
        row.bid = keyword.bid;
        row.bidInherited = keyword.bidInherited;
        row.bidIsTest = sources.testBids.count(keyword.id) > 0;
        row.modifiedAt = keyword.modifiedAt;
        row.createdAt = keyword.createdAt;
        row.attributed = keyword.attributed;
        row.entityId = keyword.id;
        row.adGroupName = hit.adGroup->name;
        row.adGroupId = hit.adGroup->id;

        const std::span<const KeywordRankStatus* const> found = statuses->find(keyword.id);
        if (useDaily) {
            if (!found.empty()) row.daily = sources.daily->best(found);
            if (row.daily) {
                row.rank = row.daily->newest().rank;
                row.share = row.daily->newest().shareText();
            }
        } else if (!found.empty()) {
            const KeywordRankStatus& status = *found.front();
            row.rank = status.rank;
            row.share = status.rank ? ShareFormat::text(status.lowShare, status.highShare) : noShare;
        }
    }
    return rows;
}

std::vector<std::uint32_t> pickedPositions(const std::vector<KeywordHitRef>& made,
                                           const std::vector<KeywordHitRef>& picked) {
    std::vector<std::uint32_t> positions;
    positions.reserve(picked.size());
    std::size_t at = 0;
    for (const KeywordHitRef& hit : picked) {
        while (at < made.size() && made[at].keyword != hit.keyword) ++at;
        if (at == made.size()) break;
        positions.push_back(static_cast<std::uint32_t>(at++));
    }
    return positions;
}

namespace {

template <typename Rows>
ColumnAvailability availabilityOf(const Rows& rows, bool rankLoaded, std::string revenueReason, bool revenueLoading) {
    bool revenue = false, proceeds = false, trials = false, purchases = false, nameShared = false;
    bool rank = rankLoaded, share = rankLoaded;
    for (const DrillRow& row : rows) {
        nameShared = nameShared || row.revenueNameShared;
        if (row.attributed) {
            revenue = revenue || row.attributed->revenue.has_value();
            proceeds = proceeds || row.attributed->proceeds.has_value();
            trials = trials || row.attributed->trials.has_value();
            purchases = purchases || row.attributed->purchases.has_value();
        }
        rank = rank || row.rank.has_value();
        share = share || row.share != noShare;
    }
    // RevenueCat did report numbers for these rows, under names they share: that is the reason,
    // not an empty period.
    if (!revenue && nameShared) revenueReason = sharedAdGroupNameReason;
    ColumnAvailability availability(revenue, trials, purchases, rank, share, std::move(revenueReason),
                                    "Run the Rank check", proceeds);
    availability.revenueLoading = revenueLoading;
    return availability;
}

}  // namespace

ColumnAvailability availability(const std::vector<DrillRow>& rows, bool rankLoaded, std::string revenueReason,
                                bool revenueLoading) {
    return availabilityOf(rows, rankLoaded, std::move(revenueReason), revenueLoading);
}

ColumnAvailability availability(const OrderedDrillRows& rows, bool rankLoaded, std::string revenueReason,
                                bool revenueLoading) {
    return availabilityOf(rows, rankLoaded, std::move(revenueReason), revenueLoading);
}

}  // namespace DrillRows

}  // namespace zentor
