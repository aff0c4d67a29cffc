#include "Zentor/campaigns/model/CampaignsModel.h"

#include <QThreadPool>
#include <QTimer>

#include "Zentor/campaigns/model/DrillRowNames.h"
#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/foundation/GivenOrOwnPool.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/drill/ColumnLayout.h"
#include "ZentorCore/drill/CountryFormat.h"
#include "ZentorCore/drill/DrillDownBuilder.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace zentor {

namespace {
// Cache reads and RevenueCat loads of one app.
constexpr int campaignsPoolThreads = 4;
}  // namespace

DayRange CampaignsModel::Key::range(TimePoint now) const {
    return DayRange(Days::parse(start).value_or(now), Days::parse(end).value_or(now));
}

const std::vector<CampaignsModel::Segment>& CampaignsModel::allSegments() {
    static const std::vector<Segment> all{Segment::adGroups, Segment::keywords};
    return all;
}

std::string CampaignsModel::rawValue(Segment segment) {
    return segment == Segment::keywords ? "Keywords" : "Ad groups";
}

CampaignsModel::CampaignsModel(CampaignsDependencies dependencies, QObject* parent)
    : QObject(parent),
      deps_(std::move(dependencies)),
      defaults_(deps_.defaults ? deps_.defaults : std::make_shared<InMemoryDefaults>()),
      mask_(deps_.mask),
      cache_(deps_.cacheDirectory, deps_.clock) {
    // A fixed size, not one thread a CPU: on a one-CPU machine a slow revenue load would
    // otherwise hold every cache read queued behind it.
    deps_.pool = givenOrOwnPool(deps_.pool, ownPool_, campaignsPoolThreads);
    cacheWriter_ = std::make_unique<QThreadPool>();
    cacheWriter_->setMaxThreadCount(1);
    flushTimer_ = new QTimer(this);
    flushTimer_->setSingleShot(true);
    flushTimer_->setInterval(deps_.flushDelay);
    connect(flushTimer_, &QTimer::timeout, this, [this] { publishResult(); });
    noteTimer_ = new QTimer(this);
    noteTimer_->setSingleShot(true);
    noteTimer_->setInterval(deps_.noteDelay);
    connect(noteTimer_, &QTimer::timeout, this, [this] { setRefreshNote(std::nullopt); });

    if (mask_) rowMask_ = drillRowMask(*mask_);
    rangeSpec_ = savedRangeSpec(*defaults_);
    ColumnLayout::migrateImpressions(*defaults_);
    ColumnLayout::migrateBid(*defaults_);
    readColumnPreferences();
    defaults_->remove("hidePaused");
    defaults_->remove("campaignsHidePaused");
    ColumnLayout::migrate(*defaults_);
}

CampaignsModel::~CampaignsModel() {
    // Work still out stops, and nothing it brings is applied.
    generationStop_.request_stop();
    rcStop_.request_stop();
    lifetime_.request_stop();
    cacheWriter_->waitForDone();
    if (ownPool_) ownPool_->waitForDone();
}

ReportRangeSpec CampaignsModel::savedRangeSpec(const UserDefaults& defaults) {
    const std::optional<nlohmann::json> stored = defaults.value(rangeSpecKey);
    if (!stored || !stored->is_string()) return ReportRangeSpec::defaultSpec();
    try {
        return ReportRangeSpec::fromJson(Json::parse(stored->get<std::string>()));
    } catch (const std::exception&) {
        return ReportRangeSpec::defaultSpec();
    }
}

void CampaignsModel::setRangeSpec(const ReportRangeSpec& spec) {
    if (!assignIfChanged(rangeSpec_, spec)) return;
    emit rangeSpecChanged();
    // Stored as its JSON text, the form the report range has always been saved in.
    defaults_->set(rangeSpecKey, spec.toJson().dump());
}

std::vector<std::string> CampaignsModel::countries() const {
    if (!result()) return {};
    return CountryFormat::sorted(DrillFilters::countriesOf(result()->campaigns), "");
}

std::int64_t CampaignsModel::unloadedCount() const {
    if (!result()) return 0;
    std::int64_t count = 0;
    for (const CampaignNode& campaign : result()->campaigns) count += campaign.childrenLoaded ? 0 : 1;
    return count;
}

void CampaignsModel::applyBids(const std::map<std::int64_t, Money>& bids) {
    for (auto& [campaignId, campaign] : nodes_) {
        for (AdGroupNode& adGroup : campaign.adGroups) {
            for (KeywordNode& keyword : adGroup.keywords) {
                auto bid = bids.find(keyword.id);
                if (bid == bids.end()) continue;
                keyword.bid = bid->second;
                keyword.bidInherited = false;
            }
        }
    }
}

std::set<std::int64_t> CampaignsModel::campaignIds(const std::vector<std::int64_t>& containingKeywords) const {
    const std::set<std::int64_t> wanted(containingKeywords.begin(), containingKeywords.end());
    std::set<std::int64_t> ids;
    for (const auto& [campaignId, campaign] : nodes_) {
        for (const AdGroupNode& adGroup : campaign.adGroups) {
            for (const KeywordNode& keyword : adGroup.keywords) {
                if (wanted.count(keyword.id)) ids.insert(campaign.id);
            }
        }
    }
    return ids;
}

void CampaignsModel::publishResult() {
    if (!currentRange_) return;
    std::vector<CampaignNode> campaigns;
    campaigns.reserve(nodes_.size());
    for (const auto& [id, node] : nodes_) campaigns.push_back(node);
    setResult(DrillDownResult{DrillDownBuilder::sortedBySpend(std::move(campaigns)), *currentRange_, warnings_});
}

void CampaignsModel::setFilters(const DrillFilters& filters) {
    if (!assignIfChanged(filters_, filters)) return;
    maskKeysRegistered_.clear();
    emit filtersChanged();
}

const DrillFilters& CampaignsModel::defaultFilters() {
    static const DrillFilters filters(StatusFilter::running, {});
    return filters;
}

void CampaignsModel::open(const DrillRoute& route) {
    const DrillRoute::OriginRow origin = route.originRow();
    selections_[origin.screen] = {origin.rowId};
    emit selectionsChanged();
    nav_.push(route);
    emit navChanged();
}

CampaignsModel::Segment CampaignsModel::segment(std::int64_t campaignId) const {
    auto found = segments_.find(campaignId);
    return found == segments_.end() ? Segment::adGroups : found->second;
}

void CampaignsModel::setSegment(std::int64_t campaignId, Segment segment) {
    auto found = segments_.find(campaignId);
    if (found != segments_.end() && found->second == segment) return;
    segments_[campaignId] = segment;
    emit segmentsChanged();
}

std::set<std::string> CampaignsModel::selection(const std::string& screenId) const {
    auto found = selections_.find(screenId);
    return found == selections_.end() ? std::set<std::string>{} : found->second;
}

void CampaignsModel::setSelection(std::set<std::string> rowIds, const std::string& screenId) {
    selections_[screenId] = std::move(rowIds);
    emit selectionsChanged();
}

}  // namespace zentor
