#pragma once

#include <QObject>

#include "ZentorCore/drill/ColumnAvailability.h"
#include "ZentorCore/drill/DrillRoute.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/DrillRowSort.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/drill/KeywordStatusIndex.h"
#include "ZentorCore/rank/DailyShareIndex.h"
#include "ZentorCore/rank/RankModel.h"
#include "ZentorCore/text/MaskKind.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zentor {

struct CheckResult;

class CampaignsModel;
class NameMask;
struct DrillAliases;

// The rows and look-ups the campaign tables read, and the sort order of each table. Nothing
// of the rows is kept between calls: every call joins, filters and searches the shown tree
// anew, reading the tree, the RevenueCat join, the filters and the test bids through the
// owner.
//
// Main thread only. Setters tell observers only about a change.
class CampaignsRows : public QObject {
    Q_OBJECT

public:
    // `mask` is Hide Names; null: names always show.
    CampaignsRows(NameMask* mask, CampaignsModel& owner, QObject* parent = nullptr);
    ~CampaignsRows() override;

    // A shown campaign with only the ad groups and keywords the status filter lets through.
    std::optional<CampaignNode> campaign(std::int64_t campaignId) const;
    // campaign() without its copy where none is needed: the stored node itself when nothing is
    // joined or filtered out, else the joined, filtered copy kept in `holder`.
    const CampaignNode* shownCampaign(std::int64_t campaignId, std::optional<CampaignNode>& holder) const;
    std::optional<AdGroupNode> adGroup(std::int64_t campaignId, std::int64_t adGroupId) const;

    std::vector<DrillRow> campaignRows(const std::string& search) const;
    std::vector<DrillRow> adGroupRows(std::int64_t campaignId, const std::string& search) const;
    // `daily` only when the screen takes rank and share from this week's daily numbers.
    // `rank` is the rank check's result (null: none); its statuses are indexed once per result.
    std::vector<DrillRow> keywordRows(std::int64_t campaignId, std::optional<std::int64_t> adGroupId,
                                      const std::string& search, const std::shared_ptr<const CheckResult>& rank,
                                      const DailyShareIndex* daily) const;

    // Rows of a level before filters and search (the shown result, nothing joined).
    std::int64_t totalCount(DrillScreenKind kind, std::optional<std::int64_t> campaignId,
                            std::optional<std::int64_t> adGroupId) const;
    // The note under a campaign's keywords when they hold less than its spend.
    std::optional<std::string> coverageNote(std::int64_t campaignId) const;
    ColumnAvailability columnAvailability(const std::vector<DrillRow>& rows, bool rankLoaded, bool keywords) const;

    // How rows are named for sorting and copying while Hide Names is on; null when names show.
    const DrillRowMask* rowMask() const;

    const DrillSortOrder& campaignSort() const { return campaignSort_; }
    const DrillSortOrder& adGroupSort() const { return adGroupSort_; }
    const DrillSortOrder& keywordSort() const { return keywordSort_; }
    void setCampaignSort(DrillSortOrder order);
    void setAdGroupSort(DrillSortOrder order);
    void setKeywordSort(DrillSortOrder order);

signals:
    void campaignSortChanged();
    void adGroupSortChanged();
    void keywordSortChanged();

private:
    bool masking() const;
    std::optional<DrillAliases> maskAliases() const;
    // Numbers the key list `keys()` makes in the name mask, unless the list of that kind and
    // scope (0 for the campaigns, else the campaign id) was numbered since the result or the
    // filters last changed: a number once given stays, so the same list again numbers nothing.
    template <typename Keys>
    void registerMaskKeysOnce(MaskKind kind, std::int64_t scope, Keys keys) const;

    CampaignsModel& owner_;
    NameMask* mask_ = nullptr;
    DrillRowMask rowMask_;
    // The key lists numbered in the name mask since the result or the filters last changed.
    mutable std::set<std::pair<MaskKind, std::int64_t>> maskKeysRegistered_;
    // The statuses of the rank result last asked for, indexed by keyword. The result is
    // immutable, so while it lives (the weak pointer still locks to it) the index stays true;
    // the weak pointer keeps a freed result from being taken for a new one at its address.
    mutable std::weak_ptr<const CheckResult> indexedRank_;
    mutable std::shared_ptr<const KeywordStatusIndex> statusIndex_;
    DrillSortOrder campaignSort_ = defaultDrillSortOrder();
    DrillSortOrder adGroupSort_ = defaultDrillSortOrder();
    DrillSortOrder keywordSort_ = defaultDrillSortOrder();
};

}  // namespace zentor
