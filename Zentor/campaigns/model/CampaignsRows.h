#pragma once

#include <QObject>

class QThreadPool;

#include "Zentor/campaigns/model/KeywordRowsCache.h"
#include "ZentorCore/drill/ColumnAvailability.h"
#include "ZentorCore/drill/DrillRoute.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/DrillRowSort.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/drill/KeywordStatusIndex.h"
#include "ZentorCore/rank/DailyShareIndex.h"
#include "ZentorCore/rank/RankModel.h"
#include "ZentorCore/text/MaskKind.h"

#include <cstddef>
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

// The rows and look-ups the campaign tables read, and the sort order of each table. Campaign
// and ad group rows are made anew by every call; the keyword rows of the open screen are kept
// (they are the many) until another screen opens. Everything is read through the owner: the tree, the RevenueCat
// join, the filters and the test bids.
//
// Main thread only. Setters tell observers only about a change.
class CampaignsRows : public QObject {
    Q_OBJECT

public:
    // `mask` is Hide Names; null: names always show. Many keyword rows are made again on `pool`.
    CampaignsRows(NameMask* mask, QThreadPool* pool, CampaignsModel& owner, QObject* parent = nullptr);
    ~CampaignsRows() override;

    // A shown campaign with only the ad groups and keywords the status filter lets through.
    std::optional<CampaignNode> campaign(std::int64_t campaignId) const;
    std::optional<AdGroupNode> adGroup(std::int64_t campaignId, std::int64_t adGroupId) const;
    // The same without a copy: the shown campaign in the kept join, with all its ad groups and
    // keywords (a screen reads its own figures, never its children). Null when absent. Valid
    // until the tree or the RevenueCat figures change.
    const CampaignNode* shownCampaign(std::int64_t campaignId) const;
    // The shown ad group in the kept join, with all its keywords; null when absent or left out
    // by the status filter. Valid as shownCampaign().
    const AdGroupNode* shownAdGroup(std::int64_t campaignId, std::int64_t adGroupId) const;

    std::vector<DrillRow> campaignRows(const std::string& search) const;
    std::vector<DrillRow> adGroupRows(std::int64_t campaignId, const std::string& search) const;
    // `daily` only when the screen takes rank and share from this week's daily numbers.
    // `rank` is the rank check's result (null: none) and `indexes` its statuses indexed where
    // it arrived; without them the statuses are indexed here, once per result.
    // The rows are kept while their screen is open: asked again with nothing changed, the same
    // rows come back; another search or status filter picks positions in them rather than
    // making or copying rows. When a new rank result, daily numbers or test bids change many
    // kept rows, they are made again on the pool: until keywordRowsMade(), the kept rows show.
    PickedDrillRows keywordRows(std::int64_t campaignId, std::optional<std::int64_t> adGroupId,
                                const std::string& search, const std::shared_ptr<const CheckResult>& rank,
                                const std::shared_ptr<const DailyShareIndex>& daily,
                                const KeywordStatusIndexes& indexes = {});
    // From how many kept keyword rows a change is made on the pool.
    void setKeywordRowsAsideFrom(std::size_t rows) { keywordRowsCache_.setAsideFrom(rows); }
    // From how many keywords a screen's first keyword rows are made on the pool: until
    // keywordRowsMade(), keywordRows() gives none and keywordRowsAwaited() holds.
    void setFirstKeywordRowsAsideFrom(std::size_t rows) { keywordRowsCache_.setFirstAsideFrom(rows); }
    bool keywordRowsAwaited() const { return keywordRowsCache_.awaitingFirst(); }

    // Rows of a level before filters and search (the shown result, nothing joined).
    std::int64_t totalCount(DrillScreenKind kind, std::optional<std::int64_t> campaignId,
                            std::optional<std::int64_t> adGroupId) const;
    // The note under a campaign's keywords when they hold less than its spend.
    std::optional<std::string> coverageNote(std::int64_t campaignId) const;
    ColumnAvailability columnAvailability(const std::vector<DrillRow>& rows, bool rankLoaded, bool keywords) const;
    ColumnAvailability columnAvailability(const OrderedDrillRows& rows, bool rankLoaded, bool keywords) const;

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
    // Keyword rows made on the pool are kept: asked for again, they come back.
    void keywordRowsMade();

private:
    bool masking() const;
    std::shared_ptr<const std::vector<CampaignNode>> joinedCampaigns() const;
    std::optional<DrillAliases> maskAliases() const;
    // Numbers the key list `keys()` makes in the name mask, unless the list of that kind and
    // scope (0 for the campaigns, else the campaign id) was numbered since the result or the
    // filters last changed: a number once given stays, so the same list again numbers nothing.
    template <typename Keys>
    void registerMaskKeysOnce(MaskKind kind, std::int64_t scope, Keys keys) const;
    void registerKeywordMaskKeys(const CampaignNode& campaign, StatusFilter status) const;
    // Lets go of the kept keyword rows once their screen is no longer the open one: a large
    // campaign's rows are megabytes, and coming back makes them again from the same tree.
    void dropKeywordRowsNotShown();
    KeywordRowsCache::AllRows allKeywordRows(const KeywordRowsCache::Basis& basis,
                                             const std::shared_ptr<const CampaignNode>& campaign,
                                             const KeywordStatusIndexes& indexes) const;
    void makeKeywordRowsAside(const KeywordRowsCache::Basis& basis, std::shared_ptr<const CampaignNode> campaign,
                              const KeywordStatusIndexes& indexes);

    CampaignsModel& owner_;
    QThreadPool* pool_ = nullptr;
    NameMask* mask_ = nullptr;
    DrillRowMask rowMask_;
    // The key lists numbered in the name mask since the result or the filters last changed.
    mutable std::set<std::pair<MaskKind, std::int64_t>> maskKeysRegistered_;
    // The statuses of the rank result last asked for, indexed by keyword. The result is
    // immutable, so while it lives (the weak pointer still locks to it) the index stays true;
    // the weak pointer keeps a freed result from being taken for a new one at its address.
    mutable std::weak_ptr<const CheckResult> indexedRank_;
    mutable std::shared_ptr<const KeywordStatusIndex> statusIndex_;
    mutable KeywordRowsCache keywordRowsCache_;
    // The shown campaigns with their RevenueCat figures joined, and what they were joined from:
    // without figures, the published campaigns themselves.
    mutable std::shared_ptr<const std::vector<CampaignNode>> joined_;
    mutable std::weak_ptr<const std::optional<DrillDownResult>> joinedTree_;
    mutable std::uint64_t joinedGeneration_ = 0;
    DrillSortOrder campaignSort_ = defaultDrillSortOrder();
    DrillSortOrder adGroupSort_ = defaultDrillSortOrder();
    DrillSortOrder keywordSort_ = defaultDrillSortOrder();
};

}  // namespace zentor
