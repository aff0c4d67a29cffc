// How the drill-down gets from the disk cache and Apple Ads into the tree: a restore, the
// two-phase full load (campaigns first, then the children of the active ones), single
// campaigns and "Load the rest" on demand, the coalesced publication and the cache writes.
#include "Zentor/campaigns/model/CampaignsTree.h"

#include <QTimer>

#include "Zentor/campaigns/model/CampaignsLoadStatus.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/campaigns/model/DrillLoader.h"
#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "ZentorCore/drill/CountryFormat.h"
#include "ZentorCore/drill/DrillDownBuilder.h"
#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/ErrorPtr.h"
#include "ZentorCore/platform/NumberText.h"

#include <utility>

namespace zentor {

namespace {

std::string describe(const std::exception_ptr& error) {
    return errorDescription(error, "The operation could not be completed.");
}

std::map<std::int64_t, CampaignNode> byId(const std::vector<CampaignNode>& campaigns) {
    std::map<std::int64_t, CampaignNode> nodes;
    for (const CampaignNode& campaign : campaigns) nodes.emplace(campaign.id, campaign);
    return nodes;
}

}  // namespace

DayRange CampaignsTree::Key::range(TimePoint now) const {
    return DayRange(Days::parse(start).value_or(now), Days::parse(end).value_or(now));
}

CampaignsTree::CampaignsTree(const CampaignsDependencies& dependencies, CampaignsModel& owner, QObject* parent)
    : QObject(parent), deps_(dependencies), owner_(owner), cache_(deps_) {
    status_ = new CampaignsLoadStatus(this);
    flushTimer_ = new QTimer(this);
    flushTimer_->setSingleShot(true);
    flushTimer_->setInterval(deps_.flushDelay);
    connect(flushTimer_, &QTimer::timeout, this, [this] { publishResult(); });
}

CampaignsTree::~CampaignsTree() {
    // Work still out stops, and nothing it brings is applied.
    generationStop_.request_stop();
}

std::vector<std::string> CampaignsTree::countries() const {
    if (!result()) return {};
    return CountryFormat::sorted(DrillFilters::countriesOf(result()->campaigns), "");
}

std::int64_t CampaignsTree::unloadedCount() const {
    if (!result()) return 0;
    std::int64_t count = 0;
    for (const CampaignNode& campaign : result()->campaigns) count += campaign.childrenLoaded ? 0 : 1;
    return count;
}

void CampaignsTree::applyBids(const std::map<std::int64_t, Money>& bids) {
    allChangedSincePublished_ = true;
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

std::set<std::int64_t> CampaignsTree::campaignIds(const std::vector<std::int64_t>& containingKeywords) const {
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

void CampaignsTree::publishResult() {
    if (!currentRange_) return;
    // A large account's tree takes tens of milliseconds to copy. While a load brings one
    // campaign after another, the campaigns that did not change since the last result are
    // taken over from it when nothing else holds it any more; only the changed ones are copied.
    std::map<std::int64_t, CampaignNode*> earlier;
    if (!allChangedSincePublished_ && published_.use_count() == 1 && *published_) {
        // The result is never changed once shown; this one is shown no more.
        auto& last = const_cast<std::optional<DrillDownResult>&>(*published_);
        for (CampaignNode& campaign : last->campaigns) earlier.emplace(campaign.id, &campaign);
    }
    std::vector<CampaignNode> campaigns;
    campaigns.reserve(nodes_.size());
    for (const auto& [id, node] : nodes_) {
        const auto taken = earlier.find(id);
        if (taken != earlier.end() && !changedSincePublished_.count(id))
            campaigns.push_back(std::move(*taken->second));
        else
            campaigns.push_back(node);
    }
    changedSincePublished_.clear();
    allChangedSincePublished_ = false;
    setResult(DrillDownResult{DrillDownBuilder::sortedBySpend(std::move(campaigns)), *currentRange_, warnings_}, true);
}

// ----- Generations, cache writes -----

std::uint64_t CampaignsTree::bumpGeneration() {
    generationStop_.request_stop();
    generationStop_ = std::stop_source();
    return ++generation_;
}

void CampaignsTree::saveCache() {
    if (!currentRange_ || !result() || !cacheKey_) return;
    // The writer reads the published tree itself rather than a copy made here: a large tree
    // takes milliseconds to copy, and the tree is never changed, only replaced. Only keywords
    // showing a test bid need a changed copy, which the writer makes.
    cache_.write({published_, deps_.clock(), *currentRange_, warnings_, *cacheKey_, owner_.testBids()->realBids(),
                  owner_.testBids()->bids()});
}

// ----- Restore -----

void CampaignsTree::restoreFromCache(const Key& key, std::function<void(bool found)> done) {
    restore(key, [done = std::move(done)](Restored outcome) {
        // Like a restore whose caller has gone, one overtaken by a newer request counts as
        // found: nothing is to be loaded in its place.
        if (done) done(outcome != Restored::missing);
    });
}

void CampaignsTree::restore(const Key& key, std::function<void(Restored)> done) {
    const DrillCacheKey cacheKey = cache_.keyOf(key.start, key.end);
    const std::uint64_t request = ++treeRequests_;
    cache_.read(cacheKey, this,
                [this, key, cacheKey, request, done = std::move(done)](std::optional<DrillCacheEntry> entry) {
                    // Only the newest request decides the tree; reads may come back in any order.
                    if (request != treeRequests_) return done(Restored::overtaken);
                    if (!entry) return done(Restored::missing);
                    showEntry(key, cacheKey, std::move(*entry));
                    done(Restored::shown);
                });
}

void CampaignsTree::showEntry(const Key& key, const DrillCacheKey& cacheKey, DrillCacheEntry entry) {
    abandonLoad();
    overviewRunning_ = false;
    bumpGeneration();
    cancelFlush();
    forgetTestBids();
    cacheKey_ = cacheKey;
    overview_.reset();
    nodes_ = byId(entry.campaigns);
    warnings_ = entry.warnings;
    currentRange_ = entry.range();
    status_->setFailedIds({});
    freshIds_.clear();
    inflight_.clear();
    wanted_.clear();
    wantAll_ = false;
    status_->setLoadingAll(false);
    status_->setLoading(false);
    loadingKey_.reset();
    status_->setProgress(std::nullopt);
    status_->setDetailText(std::nullopt);
    status_->setError(std::nullopt);
    // The entry's tree becomes the result itself, not a copy of it.
    setResult(DrillDownResult{std::move(entry.campaigns), entry.range(), std::move(entry.warnings)});
    setResultKey(key);
    setCachedAt(entry.savedAt);
    setFetchedAt(entry.savedAt);
    owner_.revenue()->loadRevenue(entry.range(), false);
    askForOpenCampaign();
}

// ----- Full load -----

void CampaignsTree::startLoad(const Key& key, bool force, bool automatic, LoadDone done) {
    if (status_->loading()) abandonLoad();
    auto load = std::make_shared<FullLoad>();
    load->key = key;
    load->force = force;
    load->done = std::move(done);
    autoRun_ = automatic;
    status_->setLoading(true);
    loadingKey_ = key;
    ++treeRequests_;
    load->generation = bumpGeneration();
    currentLoad_ = load;
    forgetTestBids();
    status_->setError(std::nullopt);
    status_->setProgress(CheckProgress{0, 1, "Loading campaigns"});
    CampaignsRevenue& revenue = *owner_.revenue();
    if (force) revenue.dropRevenueOf(key.start, key.end);
    revenue.loadRevenue(key.range(deps_.clock()), force);
    this->load(load);
}

void CampaignsTree::forgetTestBids() {
    if (!owner_.testBids()->forget(nodes_)) return;
    allChangedSincePublished_ = true;
    publishResult();
}

void CampaignsTree::abandonLoad() {
    LoadPtr running = std::move(currentLoad_);
    currentLoad_.reset();
    if (running && running->done) running->done(LoadEnd{false, running->generation});
}

void CampaignsTree::load(const LoadPtr& load) {
    cacheKey_ = cache_.keyOf(load->key.start, load->key.end);
    cancelFlush();
    status_->setFailedIds({});
    freshIds_.clear();
    inflight_.clear();
    status_->setLoadingAll(false);

    if (resultKey_ == load->key && result()) {
        requestOverview(load, nodes_);
        return;
    }
    setResult(std::nullopt);
    nodes_.clear();
    setCachedAt(std::nullopt);
    cache_.read(*cacheKey_, this, [this, load](std::optional<DrillCacheEntry> entry) {
        if (generation_ != load->generation) return;
        std::map<std::int64_t, CampaignNode> previous;
        if (entry) {
            setResult(entry->result());
            setCachedAt(entry->savedAt);
            setFetchedAt(entry->savedAt);
            previous = byId(entry->campaigns);
        }
        requestOverview(load, std::move(previous));
    });
}

void CampaignsTree::requestOverview(const LoadPtr& load, std::map<std::int64_t, CampaignNode> previous) {
    if (!deps_.loader) {
        finish(load->generation);
        return;
    }
    QPointer<CampaignsTree> guard(this);
    const std::stop_token stop = generationToken();
    auto shared = std::make_shared<std::map<std::int64_t, CampaignNode>>(std::move(previous));
    deps_.loader->overview(
        deps_.adamId, load->key.range(deps_.clock()), stop,
        [guard, load, shared, stop](DrillOverview overview) {
            postToMainThread(
                guard,
                [guard, load, shared, overview = std::move(overview)]() mutable {
                    guard->applyOverview(load, std::move(overview), std::move(*shared));
                },
                stop);
        },
        [guard, load](std::exception_ptr error) {
            postToMainThread(guard, [guard, load, error] { guard->overviewFailed(load, error); });
        });
}

void CampaignsTree::overviewFailed(const LoadPtr& load, std::exception_ptr error) {
    if (!isCancellation(error) && generation_ == load->generation && !autoRun_) status_->setError(describe(error));
    finish(load->generation);
}

void CampaignsTree::applyOverview(const LoadPtr& load, DrillOverview overview,
                                  std::map<std::int64_t, CampaignNode> previous) {
    if (generation_ != load->generation) return;
    currentRange_ = overview.range;
    warnings_ = overview.warnings;
    nodes_.clear();
    allChangedSincePublished_ = true;
    for (CampaignNode& node : overview.skeleton()) {
        auto earlier = previous.find(node.id);
        if (earlier != previous.end() && earlier->second.childrenLoaded) {
            node.adGroups = std::move(earlier->second.adGroups);
            node.childrenLoaded = true;
            // The carried children are Apple's (test bids were put back when this load
            // began); a test bid set since then shows on them too.
            owner_.testBids()->show(node);
        }
        nodes_.emplace(node.id, std::move(node));
    }
    const std::vector<Campaign> active = overview.activeCampaigns();
    const DayRange overviewRange = overview.range;
    overview_ = std::move(overview);
    setResultKey(std::nullopt);
    publishResult();
    if (load->force) owner_.revenue()->dropRevenueOf(overviewRange.startString(), overviewRange.endString());
    owner_.revenue()->loadRevenue(overviewRange, false);

    activeTotal_ = static_cast<std::int64_t>(active.size());
    activeDone_ = 0;
    for (const Campaign& campaign : active) inflight_.insert(campaign.id);
    updateProgress();
    const std::uint64_t generation = load->generation;
    QPointer<CampaignsTree> guard(this);
    requestChildren(active, generation, true, [guard, load] {
        if (guard) guard->finishChildren(load);
    });
    askForOpenCampaign();
}

void CampaignsTree::finishChildren(const LoadPtr& load) {
    if (generation_ != load->generation) return;
    for (auto& [id, node] : nodes_) {
        if (node.childrenLoaded && !freshIds_.count(id)) {
            node.adGroups.clear();
            node.childrenLoaded = false;
            changedSincePublished_.insert(id);
        }
    }
    cancelFlush();
    publishResult();
    setResultKey(load->key);
    setFetchedAt(deps_.clock());
    setCachedAt(std::nullopt);
    saveCache();
    const std::set<std::int64_t> wanted = std::exchange(wanted_, {});
    for (std::int64_t id : wanted) loadChildren(id);
    finish(load->generation);
}

void CampaignsTree::finish(std::uint64_t generation) {
    if (generation_ != generation) return;
    status_->setLoading(false);
    status_->setProgress(std::nullopt);
    status_->setDetailText(std::nullopt);
    loadingKey_.reset();
    LoadPtr ended = std::move(currentLoad_);
    currentLoad_.reset();
    // Done or failed, the load has dropped any campaign load it overtook.
    askForOpenCampaign();
    if (ended && ended->generation == generation && ended->done) ended->done(LoadEnd{true, generation});
}

// ----- Children -----

void CampaignsTree::requestChildren(std::vector<Campaign> campaigns, std::uint64_t generation, bool countsActive,
                                    std::function<void()> finished) {
    QPointer<CampaignsTree> guard(this);
    const std::stop_token stop = generationToken();
    deps_.loader->children(
        std::move(campaigns), *overview_, stop,
        [guard, generation, countsActive, stop](const DrillLoadEvent& event) {
            // The event is copied once, here on the loader's thread; the main thread moves it in.
            postToMainThread(
                guard,
                [guard, event, generation, countsActive]() mutable {
                    guard->handle(std::move(event), generation, countsActive);
                },
                stop);
        },
        [guard, stop, finished = std::move(finished)] { postToMainThread(guard, finished, stop); });
}

void CampaignsTree::handle(DrillLoadEvent event, std::uint64_t generation, bool countsActive) {
    if (generation != generation_) return;
    if (const auto* failure = std::get_if<DrillLoadFailure>(&event)) {
        inflight_.erase(failure->campaign.id);
        std::set<std::int64_t> failed = status_->failedIds();
        failed.insert(failure->campaign.id);
        status_->setFailedIds(std::move(failed));
        warnings_.push_back("Could not load the ad groups and keywords of " + failure->campaign.name + ": " +
                            failure->description);
    } else {
        auto& loaded = std::get<LoadedCampaign>(event);
        const std::int64_t id = loaded.node.id;
        CampaignNode& node = nodes_[id] = std::move(loaded.node);
        owner_.testBids()->show(node);
        changedSincePublished_.insert(id);
        freshIds_.insert(id);
        inflight_.erase(id);
    }
    if (countsActive) {
        ++activeDone_;
        updateProgress();
    }
    scheduleFlush();
}

void CampaignsTree::updateProgress() {
    status_->setProgress(
        CheckProgress{activeDone_, std::max<std::int64_t>(activeTotal_, 1),
                      "Loaded " + formatInt(activeDone_) + " of " + counted(activeTotal_, "active campaign")});
    if (activeDone_ < activeTotal_) {
        status_->setDetailText("Loading details \u00b7 " + std::to_string(activeDone_) + " of " +
                               std::to_string(activeTotal_));
    } else {
        status_->setDetailText(std::nullopt);
    }
}

void CampaignsTree::scheduleFlush() {
    // One publication is pending at a time; events until then go with it.
    if (!flushTimer_->isActive()) flushTimer_->start();
}

void CampaignsTree::cancelFlush() { flushTimer_->stop(); }

void CampaignsTree::loadChildren(std::int64_t campaignId) {
    if (overview_ && deps_.loader) {
        if (inflight_.count(campaignId) || status_->failedIds().count(campaignId)) return;
        auto node = nodes_.find(campaignId);
        if (node == nodes_.end() || node->second.childrenLoaded) return;
        const Campaign* campaign = nullptr;
        for (const Campaign& candidate : overview_->campaigns) {
            if (candidate.id == campaignId) campaign = &candidate;
        }
        if (!campaign) return;
        inflight_.insert(campaignId);
        requestChildren({*campaign}, generation_, false, [] {});
        return;
    }
    wanted_.insert(campaignId);
    if (!status_->loading()) startOverview();
}

void CampaignsTree::askForOpenCampaign() {
    // The open screen asks for its children when it appears and when they go; a load of an
    // older generation it was waiting for brings nothing, so the model asks again for it.
    const NavHistory<DrillRoute>& nav = owner_.navigation()->nav();
    if (nav.path.empty()) return;
    const std::int64_t campaignId = nav.path.back().campaign;
    auto node = nodes_.find(campaignId);
    if (node != nodes_.end() && !node->second.childrenLoaded) loadChildren(campaignId);
}

void CampaignsTree::retry(std::int64_t campaignId) {
    std::set<std::int64_t> failed = status_->failedIds();
    failed.erase(campaignId);
    status_->setFailedIds(std::move(failed));
    loadChildren(campaignId);
}

void CampaignsTree::loadAll() {
    if (overview_ && deps_.loader) {
        if (status_->loadingAll()) return;
        std::vector<Campaign> pending;
        for (const Campaign& campaign : overview_->campaigns) {
            auto node = nodes_.find(campaign.id);
            if (node == nodes_.end() || node->second.childrenLoaded || inflight_.count(campaign.id) ||
                status_->failedIds().count(campaign.id))
                continue;
            pending.push_back(campaign);
        }
        if (pending.empty()) return;
        status_->setLoadingAll(true);
        for (const Campaign& campaign : pending) inflight_.insert(campaign.id);
        const std::uint64_t generation = generation_;
        QPointer<CampaignsTree> guard(this);
        requestChildren(std::move(pending), generation, false, [guard, generation] {
            if (guard) guard->finishLoadAll(generation);
        });
        return;
    }
    if (!status_->loading() && !status_->loadingAll()) {
        wantAll_ = true;
        startOverview();
    }
}

void CampaignsTree::finishLoadAll(std::uint64_t generation) {
    if (generation != generation_) return;
    status_->setLoadingAll(false);
    cancelFlush();
    publishResult();
    if (resultKey_) saveCache();
}

// ----- The overview behind a restored tree -----

void CampaignsTree::startOverview() {
    if (overview_ || overviewRunning_ || !resultKey_ || !deps_.loader) return;
    overviewRunning_ = true;
    const std::uint64_t generation = generation_;
    const std::stop_token stop = generationToken();
    QPointer<CampaignsTree> guard(this);
    deps_.loader->overview(
        deps_.adamId, resultKey_->range(deps_.clock()), stop,
        [guard, generation, stop](DrillOverview overview) {
            postToMainThread(
                guard,
                [guard, generation, overview = std::move(overview)]() mutable {
                    guard->applyBehindOverview(generation, std::move(overview));
                },
                stop);
        },
        [guard, generation](std::exception_ptr error) {
            postToMainThread(guard, [guard, generation, error] { guard->behindOverviewFailed(generation, error); });
        });
}

void CampaignsTree::applyBehindOverview(std::uint64_t generation, DrillOverview overview) {
    if (generation != generation_) return;
    overviewRunning_ = false;
    overview_ = std::move(overview);
    const std::set<std::int64_t> wanted = std::exchange(wanted_, {});
    for (std::int64_t id : wanted) loadChildren(id);
    if (wantAll_) {
        wantAll_ = false;
        loadAll();
    }
}

void CampaignsTree::behindOverviewFailed(std::uint64_t generation, std::exception_ptr error) {
    if (generation != generation_) return;
    overviewRunning_ = false;
    std::set<std::int64_t> failed = status_->failedIds();
    failed.insert(wanted_.begin(), wanted_.end());
    wanted_.clear();
    status_->setFailedIds(std::move(failed));
    wantAll_ = false;
    if (!isCancellation(error)) status_->setError(describe(error));
}

// ----- Observed state -----

void CampaignsTree::setResult(std::optional<DrillDownResult> result, bool fromNodes) {
    if (!fromNodes) allChangedSincePublished_ = true;
    // A drill-down has no equality: every assignment tells.
    auto replaced = std::exchange(published_, std::make_shared<std::optional<DrillDownResult>>(std::move(result)));
    emit resultChanged();
    // Freeing a large tree takes milliseconds; the writer's thread lets go of the replaced one
    // (after any write still reading it).
    if (*replaced) cache_.release(std::move(replaced));
}

void CampaignsTree::setResultKey(std::optional<Key> key) {
    if (assignIfChanged(resultKey_, std::move(key))) emit resultKeyChanged();
}

void CampaignsTree::setFetchedAt(std::optional<TimePoint> at) {
    if (assignIfChanged(fetchedAt_, at)) emit fetchedAtChanged();
}

void CampaignsTree::setCachedAt(std::optional<TimePoint> at) {
    if (assignIfChanged(cachedAt_, at)) emit cachedAtChanged();
}

}  // namespace zentor
