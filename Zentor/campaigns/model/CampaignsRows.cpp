#include "Zentor/campaigns/model/CampaignsRows.h"

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/model/DrillRowNames.h"
#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/drill/DrillRows.h"
#include "ZentorCore/drill/KeywordCoverage.h"

#include <algorithm>
#include <map>

namespace zentor {

namespace {

std::vector<std::string> idsAscending(std::vector<std::int64_t> ids) {
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> keys;
    for (std::int64_t id : ids) keys.push_back(std::to_string(id));
    return keys;
}

// The campaign's ad groups the status filter lets through, by id.
std::vector<std::string> adGroupIdsAscending(const CampaignNode& campaign, StatusFilter status) {
    std::vector<std::int64_t> ids;
    for (const AdGroupNode& adGroup : campaign.adGroups) {
        if (matches(status, adGroup.state())) ids.push_back(adGroup.id);
    }
    return idsAscending(std::move(ids));
}

const CampaignNode* findCampaign(const std::vector<CampaignNode>& campaigns, std::int64_t id) {
    for (const CampaignNode& campaign : campaigns) {
        if (campaign.id == id) return &campaign;
    }
    return nullptr;
}

const std::vector<KeywordRankStatus>& statusesOf(const KeywordRowsCache::Basis& basis) {
    static const std::vector<KeywordRankStatus> none;
    return basis.rank ? basis.rank->statuses : none;
}

// Every keyword row of the basis's campaign (or ad group), from its statuses through `index`
// (null: indexed here). Reads nothing but its arguments: it may run on any thread.
KeywordRowsCache::AllRows everyKeywordRow(const KeywordRowsCache::Basis& basis,
                                          const std::shared_ptr<const CampaignNode>& campaign,
                                          const KeywordStatusIndex* index,
                                          const std::map<std::int64_t, Money>& testBids) {
    const DrillRows::KeywordRowSources sources{statusesOf(basis), basis.daily.get(), testBids, index};
    KeywordRowsCache::AllRows all;
    all.campaign = campaign;
    all.found = DrillSearch::keywordRefs(*campaign, basis.adGroupId, "");
    all.rows = std::make_shared<const std::vector<DrillRow>>(
        DrillRows::keywordRows(*campaign, basis.adGroupId, "", sources, std::nullopt));
    return all;
}

}  // namespace

CampaignsRows::CampaignsRows(NameMask* mask, QThreadPool* pool, CampaignsModel& owner, QObject* parent)
    : QObject(parent), owner_(owner), pool_(pool), mask_(mask) {
    if (mask_) rowMask_ = drillRowMask(*mask_);
    // A new tree or other filters make other lists: they are numbered again when asked for.
    const auto forgetNumbered = [this] { maskKeysRegistered_.clear(); };
    connect(owner_.tree(), &CampaignsTree::resultChanged, this, forgetNumbered);
    // Kept keyword rows would keep the tree they were made from alive beside the new one.
    connect(owner_.tree(), &CampaignsTree::resultChanged, this, [this] {
        keywordRowsCache_.clear();
        joined_.reset();
    });
    connect(owner_.filters(), &CampaignsFilters::filtersChanged, this, forgetNumbered);
    connect(owner_.navigation(), &CampaignsNavigation::navChanged, this, [this] { dropKeywordRowsNotShown(); });
    connect(owner_.navigation(), &CampaignsNavigation::segmentsChanged, this, [this] { dropKeywordRowsNotShown(); });
}

CampaignsRows::~CampaignsRows() = default;

bool CampaignsRows::masking() const { return mask_ && mask_->enabled(); }

const DrillRowMask* CampaignsRows::rowMask() const { return masking() ? &rowMask_ : nullptr; }

std::optional<DrillAliases> CampaignsRows::maskAliases() const {
    if (!masking()) return std::nullopt;
    NameMask* mask = mask_;
    return DrillAliases{
        [mask](const CampaignNode& campaign) { return mask->campaign(campaign.id, campaign.name); },
        [mask](const AdGroupNode& adGroup) { return mask->adGroup(adGroup.id, adGroup.name); },
        [mask](const KeywordNode& keyword) { return mask->keyword(keyword.text); },
    };
}

std::shared_ptr<const std::vector<CampaignNode>> CampaignsRows::joinedCampaigns() const {
    const std::shared_ptr<const std::optional<DrillDownResult>>& tree = owner_.tree()->sharedResult();
    const std::uint64_t generation = owner_.revenue()->joinGeneration();
    if (joined_ && joinedGeneration_ == generation && joinedTree_.lock() == tree) return joined_;
    joined_.reset();
    if (!*tree) return nullptr;
    // Without RevenueCat figures nothing is joined: the published campaigns serve, and are not
    // held here, so that the tree can take over a result nobody holds. With them, the join of
    // one campaign depends on the names in all of them.
    if (!owner_.revenue()->attribution())
        return std::shared_ptr<const std::vector<CampaignNode>>(tree, &(*tree)->campaigns);
    joined_ = std::make_shared<const std::vector<CampaignNode>>(owner_.revenue()->attributedCampaigns());
    joinedTree_ = tree;
    joinedGeneration_ = generation;
    return joined_;
}

const CampaignNode* CampaignsRows::shownCampaign(std::int64_t campaignId) const {
    const std::shared_ptr<const std::vector<CampaignNode>> campaigns = joinedCampaigns();
    return campaigns ? findCampaign(*campaigns, campaignId) : nullptr;
}

const AdGroupNode* CampaignsRows::shownAdGroup(std::int64_t campaignId, std::int64_t adGroupId) const {
    const CampaignNode* shown = shownCampaign(campaignId);
    if (!shown) return nullptr;
    const DrillFilters& filters = owner_.filters()->filters();
    for (const AdGroupNode& adGroup : shown->adGroups) {
        if (adGroup.id == adGroupId) return filters.matches(adGroup.state()) ? &adGroup : nullptr;
    }
    return nullptr;
}

std::optional<CampaignNode> CampaignsRows::campaign(std::int64_t campaignId) const {
    const CampaignNode* shown = shownCampaign(campaignId);
    if (!shown) return std::nullopt;
    return DrillRows::statusFiltered(*shown, owner_.filters()->filters());
}

std::optional<AdGroupNode> CampaignsRows::adGroup(std::int64_t campaignId, std::int64_t adGroupId) const {
    const AdGroupNode* shown = shownAdGroup(campaignId, adGroupId);
    if (!shown) return std::nullopt;
    const DrillFilters& filters = owner_.filters()->filters();
    AdGroupNode kept = *shown;
    kept.keywords.clear();
    for (const KeywordNode& keyword : shown->keywords) {
        if (filters.matches(keyword.state())) kept.keywords.push_back(keyword);
    }
    return kept;
}

template <typename Keys>
void CampaignsRows::registerMaskKeysOnce(MaskKind kind, std::int64_t scope, Keys keys) const {
    if (!masking() || !maskKeysRegistered_.insert({kind, scope}).second) return;
    mask_->registerKeys(kind, keys());
}

std::vector<DrillRow> CampaignsRows::campaignRows(const std::string& search) const {
    const std::shared_ptr<const std::vector<CampaignNode>> joined = joinedCampaigns();
    if (!joined) return {};
    const std::vector<CampaignNode>& campaigns = *joined;
    // Placeholders follow ascending ids, whichever screen numbers first.
    registerMaskKeysOnce(MaskKind::campaign, 0, [&] {
        std::vector<std::int64_t> ids;
        for (const CampaignNode& campaign : campaigns) ids.push_back(campaign.id);
        return idsAscending(std::move(ids));
    });
    return DrillRows::campaignRows(campaigns, owner_.filters()->filters(), search, maskAliases());
}

std::vector<DrillRow> CampaignsRows::adGroupRows(std::int64_t campaignId, const std::string& search) const {
    const CampaignNode* shown = shownCampaign(campaignId);
    if (!shown) return {};
    const StatusFilter status = owner_.filters()->filters().status();
    registerMaskKeysOnce(MaskKind::adGroup, campaignId, [&] { return adGroupIdsAscending(*shown, status); });
    return DrillRows::adGroupRows(*shown, search, maskAliases(), status);
}

void CampaignsRows::registerKeywordMaskKeys(const CampaignNode& campaign, StatusFilter status) const {
    // The ad groups and keywords the status filter lets through, as the screen lists them.
    registerMaskKeysOnce(MaskKind::adGroup, campaign.id, [&] { return adGroupIdsAscending(campaign, status); });
    registerMaskKeysOnce(MaskKind::keyword, campaign.id, [&] {
        std::vector<const KeywordNode*> keywords;
        for (const AdGroupNode& adGroup : campaign.adGroups) {
            if (!matches(status, adGroup.state())) continue;
            for (const KeywordNode& keyword : adGroup.keywords) {
                if (matches(status, keyword.state())) keywords.push_back(&keyword);
            }
        }
        std::stable_sort(keywords.begin(), keywords.end(),
                         [](const KeywordNode* a, const KeywordNode* b) { return a->id < b->id; });
        std::vector<std::string> texts;
        texts.reserve(keywords.size());
        for (const KeywordNode* keyword : keywords) texts.push_back(keyword->text);
        return texts;
    });
}

void CampaignsRows::dropKeywordRowsNotShown() {
    const auto open = owner_.navigation()->keywordScreen();
    if (open)
        keywordRowsCache_.keepOnly(open->campaignId, open->adGroupId);
    else
        keywordRowsCache_.keepOnly(std::nullopt, std::nullopt);
}

KeywordRowsCache::AllRows CampaignsRows::allKeywordRows(const KeywordRowsCache::Basis& basis,
                                                        const std::shared_ptr<const CampaignNode>& campaign,
                                                        const KeywordStatusIndexes& indexes) const {
    const std::vector<KeywordRankStatus>& statuses = statusesOf(basis);
    const bool useDaily = basis.daily != nullptr;
    const KeywordStatusIndex* index = basis.rank ? indexes.of(statuses, useDaily) : nullptr;
    if (!index) {
        const bool sameRank = basis.rank && indexedRank_.lock() == basis.rank;
        if (!sameRank || !statusIndex_ || statusIndex_->daily() != useDaily) {
            statusIndex_ = std::make_shared<const KeywordStatusIndex>(statuses, useDaily);
            indexedRank_ = basis.rank;
        }
        index = statusIndex_.get();
    }
    return everyKeywordRow(basis, campaign, index, owner_.testBids()->bids());
}

void CampaignsRows::makeKeywordRowsAside(const KeywordRowsCache::Basis& basis,
                                         std::shared_ptr<const CampaignNode> campaign,
                                         const KeywordStatusIndexes& indexes) {
    // Everything the rows are made from is immutable and shared, or copied here (the test
    // bids); the index the result arrived with serves, else the rows make their own.
    runThenApplyOnMainThread(
        pool_, this,
        [basis, campaign = std::move(campaign), indexes, testBids = owner_.testBids()->bids()] {
            const KeywordStatusIndex* index =
                basis.rank ? indexes.of(statusesOf(basis), basis.daily != nullptr) : nullptr;
            return everyKeywordRow(basis, campaign, index, testBids);
        },
        [this, basis](KeywordRowsCache::AllRows all) {
            if (keywordRowsCache_.take(basis, std::move(all))) emit keywordRowsMade();
        });
}

PickedDrillRows CampaignsRows::keywordRows(std::int64_t campaignId, std::optional<std::int64_t> adGroupId,
                                           const std::string& search, const std::shared_ptr<const CheckResult>& rank,
                                           const std::shared_ptr<const DailyShareIndex>& daily,
                                           const KeywordStatusIndexes& indexes) {
    static const PickedDrillRows none{std::make_shared<const std::vector<DrillRow>>(), nullptr};
    const std::shared_ptr<const std::optional<DrillDownResult>>& tree = owner_.tree()->sharedResult();
    if (!*tree) return none;
    const CampaignNode* published = findCampaign((*tree)->campaigns, campaignId);
    if (!published) return none;
    const StatusFilter status = owner_.filters()->filters().status();
    registerKeywordMaskKeys(*published, status);
    const KeywordRowsCache::Basis basis{
        tree, owner_.revenue()->joinGeneration(), rank, daily, owner_.testBids()->generation(), campaignId, adGroupId};
    const KeywordRowsCache::Choice choice{search, status, masking()};
    // The campaign in the kept join; a node of the published tree when nothing is joined.
    const auto shownNode = [&] {
        const std::shared_ptr<const std::vector<CampaignNode>> joined = joinedCampaigns();
        const CampaignNode* shown = findCampaign(*joined, campaignId);
        return shown ? std::shared_ptr<const CampaignNode>(joined, shown)
                     : std::shared_ptr<const CampaignNode>(tree, published);
    };
    const auto makeAll = [&] { return allKeywordRows(basis, shownNode(), indexes); };
    const auto makeAside = [&] { makeKeywordRowsAside(basis, shownNode(), indexes); };
    const auto pick = [&](const KeywordRowsCache::AllRows& all) {
        const std::vector<KeywordHitRef> picked =
            DrillSearch::keywordRefs(*all.campaign, adGroupId, search, maskAliases(), status);
        if (picked.size() == all.found.size()) return PickedDrillRows{all.rows, nullptr};
        return PickedDrillRows{all.rows, std::make_shared<const std::vector<std::uint32_t>>(
                                             DrillRows::pickedPositions(all.found, picked))};
    };
    std::size_t keywords = 0;
    for (const AdGroupNode& adGroup : published->adGroups) {
        if (!adGroupId || adGroup.id == *adGroupId) keywords += adGroup.keywords.size();
    }
    return keywordRowsCache_.rows(basis, choice, makeAll, pick, pool_ ? makeAside : std::function<void()>(), keywords);
}

std::int64_t CampaignsRows::totalCount(DrillScreenKind kind, std::optional<std::int64_t> campaignId,
                                       std::optional<std::int64_t> adGroupId) const {
    const std::optional<DrillDownResult>& result = owner_.tree()->result();
    if (!result) return 0;
    if (kind == DrillScreenKind::campaigns) return static_cast<std::int64_t>(result->campaigns.size());
    if (!campaignId) return 0;
    const CampaignNode* found = findCampaign(result->campaigns, *campaignId);
    if (!found) return 0;
    if (kind == DrillScreenKind::adGroups) return static_cast<std::int64_t>(found->adGroups.size());
    std::int64_t count = 0;
    for (const AdGroupNode& adGroup : found->adGroups) {
        if (!adGroupId || adGroup.id == *adGroupId) count += static_cast<std::int64_t>(adGroup.keywords.size());
    }
    return count;
}

std::optional<std::string> CampaignsRows::coverageNote(std::int64_t campaignId) const {
    // Spend alone counts, which the revenue join leaves as it is: the published tree serves.
    const std::optional<DrillDownResult>& result = owner_.tree()->result();
    if (!result) return std::nullopt;
    const CampaignNode* found = findCampaign(result->campaigns, campaignId);
    if (!found || !found->childrenLoaded) return std::nullopt;
    Decimal keywordSpend;
    for (const AdGroupNode& adGroup : found->adGroups) {
        for (const KeywordNode& keyword : adGroup.keywords) keywordSpend += keyword.metrics.spend;
    }
    return KeywordCoverage::note(keywordSpend, found->metrics.spend, found->metrics.currency);
}

ColumnAvailability CampaignsRows::columnAvailability(const std::vector<DrillRow>& rows, bool rankLoaded,
                                                     bool keywords) const {
    const CampaignsRevenue& revenue = *owner_.revenue();
    return DrillRows::availability(rows, rankLoaded, revenue.revenueReason(), revenue.revenueLoading(keywords));
}

ColumnAvailability CampaignsRows::columnAvailability(const OrderedDrillRows& rows, bool rankLoaded,
                                                     bool keywords) const {
    const CampaignsRevenue& revenue = *owner_.revenue();
    return DrillRows::availability(rows, rankLoaded, revenue.revenueReason(), revenue.revenueLoading(keywords));
}

void CampaignsRows::setCampaignSort(DrillSortOrder order) {
    if (assignIfChanged(campaignSort_, std::move(order))) emit campaignSortChanged();
}

void CampaignsRows::setAdGroupSort(DrillSortOrder order) {
    if (assignIfChanged(adGroupSort_, std::move(order))) emit adGroupSortChanged();
}

void CampaignsRows::setKeywordSort(DrillSortOrder order) {
    if (assignIfChanged(keywordSort_, std::move(order))) emit keywordSortChanged();
}

}  // namespace zentor
