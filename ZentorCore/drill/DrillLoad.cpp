#include "ZentorCore/drill/DrillLoad.h"

#include "ZentorCore/drill/DrillDownBuilder.h"

#include <algorithm>
#include <utility>

namespace zentor {

Decimal reportRowSpend(const EntityReportRow& row) {
    if (!row.totalMetrics || !row.totalMetrics->localSpend) return Decimal();
    return row.totalMetrics->localSpend->value();
}

bool reportRowBelongs(const EntityReportRow& row, std::int64_t campaignId) {
    if (!row.metadata) return false;
    if (row.metadata->id) return *row.metadata->id == campaignId;
    return row.metadata->campaignId && *row.metadata->campaignId == campaignId;
}

bool DrillOverview::isActive(const Campaign& campaign) const { return !reportOK || activeIds.contains(campaign.id); }

std::vector<Campaign> DrillOverview::activeCampaigns() const {
    std::vector<std::pair<Decimal, const Campaign*>> active;
    for (const auto& campaign : campaigns) {
        if (!isActive(campaign)) continue;
        Decimal spend;
        for (const auto& row : campaignRows) {
            if (reportRowBelongs(row, campaign.id)) spend += reportRowSpend(row);
        }
        active.emplace_back(spend, &campaign);
    }
    std::stable_sort(active.begin(), active.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Campaign> result;
    for (const auto& entry : active) result.push_back(*entry.second);
    return result;
}

std::vector<Campaign> DrillOverview::idleCampaigns() const {
    std::vector<Campaign> idle;
    if (!reportOK) return idle;
    for (const auto& campaign : campaigns) {
        if (!activeIds.contains(campaign.id)) idle.push_back(campaign);
    }
    return idle;
}

std::vector<CampaignNode> DrillOverview::skeleton() const {
    return DrillDownBuilder::build(campaigns, {}, {}, campaignRows, {}, {}, std::set<std::int64_t>{});
}

CampaignNode DrillOverview::node(const Campaign& campaign, const CampaignChildren& children) const {
    std::vector<EntityReportRow> rows;
    for (const auto& row : campaignRows) {
        if (reportRowBelongs(row, campaign.id)) rows.push_back(row);
    }
    auto nodes = DrillDownBuilder::build({campaign}, children.adGroups, children.keywords, rows, children.adGroupRows,
                                         children.keywordRows, std::nullopt);
    if (nodes.empty()) {
        // Only a deleted campaign is dropped by the builder; give it an empty node.
        CampaignNode empty;
        empty.id = campaign.id;
        empty.name = campaign.name;
        return empty;
    }
    return std::move(nodes.front());
}

std::int64_t DrillCollector::record(const DrillLoadEvent& event) {
    std::lock_guard lock(lock_);
    if (const auto* loaded = std::get_if<LoadedCampaign>(&event)) {
        nodes_[loaded->campaign.id] = loaded->node;
    } else {
        const auto& failure = std::get<DrillLoadFailure>(event);
        warnings_.push_back("Could not load the ad groups and keywords of " + failure.campaign.name + ": " +
                            failure.description);
    }
    return ++done_;
}

std::map<std::int64_t, CampaignNode> DrillCollector::takeNodes() {
    std::lock_guard lock(lock_);
    return std::exchange(nodes_, {});
}

std::vector<std::string> DrillCollector::warnings() const {
    std::lock_guard lock(lock_);
    return warnings_;
}

}  // namespace zentor
