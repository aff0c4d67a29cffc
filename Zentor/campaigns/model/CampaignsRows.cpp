#include "Zentor/campaigns/model/CampaignsRows.h"

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/model/DrillRowNames.h"
#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/drill/DrillRows.h"
#include "ZentorCore/drill/KeywordCoverage.h"

#include <algorithm>

namespace zentor {

namespace {

template <typename Node>
std::vector<std::string> idsAscending(const std::vector<Node>& nodes) {
    std::vector<std::int64_t> ids;
    for (const Node& node : nodes) ids.push_back(node.id);
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> keys;
    for (std::int64_t id : ids) keys.push_back(std::to_string(id));
    return keys;
}

const CampaignNode* findCampaign(const std::vector<CampaignNode>& campaigns, std::int64_t id) {
    for (const CampaignNode& campaign : campaigns) {
        if (campaign.id == id) return &campaign;
    }
    return nullptr;
}

}  // namespace

CampaignsRows::CampaignsRows(NameMask* mask, CampaignsModel& owner, QObject* parent)
    : QObject(parent), owner_(owner), mask_(mask) {
    if (mask_) rowMask_ = drillRowMask(*mask_);
    // A new tree or other filters make other lists: they are numbered again when asked for.
    const auto forgetNumbered = [this] { maskKeysRegistered_.clear(); };
    connect(owner_.tree(), &CampaignsTree::resultChanged, this, forgetNumbered);
    connect(owner_.filters(), &CampaignsFilters::filtersChanged, this, forgetNumbered);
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

std::optional<CampaignNode> CampaignsRows::campaign(std::int64_t campaignId) const {
    const std::optional<DrillDownResult>& result = owner_.tree()->result();
    if (!result) return std::nullopt;
    const CampaignNode* found = findCampaign(result->campaigns, campaignId);
    if (!found) return std::nullopt;
    const DrillFilters& filters = owner_.filters()->filters();
    // Without RevenueCat figures nothing is joined, and the other campaigns need no copy. With
    // them, the join of one campaign depends on the names in all of them.
    if (!owner_.revenue()->attribution()) return DrillRows::statusFiltered(*found, filters);
    const std::vector<CampaignNode> joined = owner_.revenue()->attributedCampaigns();
    return DrillRows::statusFiltered(*findCampaign(joined, campaignId), filters);
}

const CampaignNode* CampaignsRows::shownCampaign(std::int64_t campaignId, std::optional<CampaignNode>& holder) const {
    const std::optional<DrillDownResult>& result = owner_.tree()->result();
    if (!result) return nullptr;
    const CampaignNode* found = findCampaign(result->campaigns, campaignId);
    if (!found) return nullptr;
    if (!owner_.revenue()->attribution() && owner_.filters()->filters().status() == StatusFilter::all) return found;
    holder = campaign(campaignId);
    return holder ? &*holder : nullptr;
}

std::optional<AdGroupNode> CampaignsRows::adGroup(std::int64_t campaignId, std::int64_t adGroupId) const {
    const std::optional<CampaignNode> shown = campaign(campaignId);
    if (!shown) return std::nullopt;
    for (const AdGroupNode& adGroup : shown->adGroups) {
        if (adGroup.id == adGroupId) return adGroup;
    }
    return std::nullopt;
}

template <typename Keys>
void CampaignsRows::registerMaskKeysOnce(MaskKind kind, std::int64_t scope, Keys keys) const {
    if (!masking() || !maskKeysRegistered_.insert({kind, scope}).second) return;
    mask_->registerKeys(kind, keys());
}

std::vector<DrillRow> CampaignsRows::campaignRows(const std::string& search) const {
    const std::vector<CampaignNode> campaigns = owner_.revenue()->attributedCampaigns();
    // Placeholders follow ascending ids, whichever screen numbers first.
    registerMaskKeysOnce(MaskKind::campaign, 0, [&] { return idsAscending(campaigns); });
    return DrillRows::campaignRows(campaigns, owner_.filters()->filters(), search, maskAliases());
}

std::vector<DrillRow> CampaignsRows::adGroupRows(std::int64_t campaignId, const std::string& search) const {
    std::optional<CampaignNode> holder;
    const CampaignNode* shown = shownCampaign(campaignId, holder);
    if (!shown) return {};
    registerMaskKeysOnce(MaskKind::adGroup, campaignId, [&] { return idsAscending(shown->adGroups); });
    return DrillRows::adGroupRows(*shown, search, maskAliases());
}

std::vector<DrillRow> CampaignsRows::keywordRows(std::int64_t campaignId, std::optional<std::int64_t> adGroupId,
                                                 const std::string& search,
                                                 const std::shared_ptr<const CheckResult>& rank,
                                                 const DailyShareIndex* daily) const {
    std::optional<CampaignNode> holder;
    const CampaignNode* shown = shownCampaign(campaignId, holder);
    if (!shown) return {};
    registerMaskKeysOnce(MaskKind::adGroup, campaignId, [&] { return idsAscending(shown->adGroups); });
    registerMaskKeysOnce(MaskKind::keyword, campaignId, [&] {
        std::vector<const KeywordNode*> keywords;
        for (const AdGroupNode& adGroup : shown->adGroups) {
            for (const KeywordNode& keyword : adGroup.keywords) keywords.push_back(&keyword);
        }
        std::stable_sort(keywords.begin(), keywords.end(),
                         [](const KeywordNode* a, const KeywordNode* b) { return a->id < b->id; });
        std::vector<std::string> texts;
        texts.reserve(keywords.size());
        for (const KeywordNode* keyword : keywords) texts.push_back(keyword->text);
        return texts;
    });
    static const std::vector<KeywordRankStatus> none;
    const std::vector<KeywordRankStatus>& statuses = rank ? rank->statuses : none;
    const bool useDaily = daily != nullptr;
    const bool sameRank = rank && !indexedRank_.expired() && indexedRank_.lock() == rank;
    if (!sameRank || !statusIndex_ || statusIndex_->daily() != useDaily) {
        statusIndex_ = std::make_shared<const KeywordStatusIndex>(statuses, useDaily);
        indexedRank_ = rank;
    }
    const DrillRows::KeywordRowSources sources{statuses, daily, owner_.testBids()->bids(), statusIndex_.get()};
    return DrillRows::keywordRows(*shown, adGroupId, search, sources, maskAliases());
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
