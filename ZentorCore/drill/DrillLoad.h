#pragma once

#include "ZentorCore/api/AdGroup.h"
#include "ZentorCore/api/Campaign.h"
#include "ZentorCore/api/Keyword.h"
#include "ZentorCore/api/ReportRows.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/platform/Days.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace zentor {

struct CampaignChildren;

// What the first phase of a drill-down load found: the app's campaigns (deleted ones left
// out) and the campaign report of the range, which covers the whole ad account.
struct DrillOverview {
    std::vector<Campaign> campaigns;
    std::vector<EntityReportRow> campaignRows;  // empty when the report failed
    DayRange range;
    std::vector<std::string> warnings;
    bool reportOK = false;
    std::set<std::int64_t> activeIds;  // campaigns of the account active in the range

    // Every campaign counts as active when the report could not be read.
    bool isActive(const Campaign& campaign) const;
    // Active campaigns by their report spend, highest first (stable).
    std::vector<Campaign> activeCampaigns() const;
    // Campaigns without activity, in list order; none when the report failed.
    std::vector<Campaign> idleCampaigns() const;
    // The campaign nodes without children.
    std::vector<CampaignNode> skeleton() const;
    // One campaign's full node.
    CampaignNode node(const Campaign& campaign, const CampaignChildren& children) const;
};

// One campaign's lists; the report rows stay empty for an idle campaign, which has no
// numbers in the range.
struct CampaignChildren {
    std::vector<AdGroup> adGroups;
    std::vector<Keyword> keywords;
    std::vector<EntityReportRow> adGroupRows;
    std::vector<KeywordReportRow> keywordRows;
};

struct LoadedCampaign {
    Campaign campaign;
    CampaignChildren children;
    CampaignNode node;
};

// The outcome of one campaign's children load.
struct DrillLoadFailure {
    Campaign campaign;
    std::string description;
};
using DrillLoadEvent = std::variant<LoadedCampaign, DrillLoadFailure>;

// Gathers the events of one drill-down load.
class DrillCollector {
public:
    explicit DrillCollector(std::vector<std::string> warnings) : warnings_(std::move(warnings)) {}

    // Stores a loaded node (or the warning of a failure) and returns the number of events.
    std::int64_t record(const DrillLoadEvent& event);

    // The stored nodes, moved out (the collector keeps none): a load's nodes are its largest
    // part, so the result takes them rather than a copy.
    std::map<std::int64_t, CampaignNode> takeNodes();
    std::vector<std::string> warnings() const;

private:
    mutable std::mutex lock_;
    std::map<std::int64_t, CampaignNode> nodes_;
    std::vector<std::string> warnings_;
    std::int64_t done_ = 0;
};

// The spend of a report row (0 without an amount that reads as a number), and whether it
// belongs to a campaign: by its id, else by its campaign id.
Decimal reportRowSpend(const EntityReportRow& row);
bool reportRowBelongs(const EntityReportRow& row, std::int64_t campaignId);

}  // namespace zentor
