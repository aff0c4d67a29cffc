// How the drill-down gets from the disk cache and Apple Ads into the model: a restore, the
// two-phase full load (campaigns first, then the children of the active ones), single
// campaigns and "Load the rest" on demand, the coalesced publication and the cache writes.
#include <QThreadPool>
#include <QTimer>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/DrillLoader.h"
#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "ZentorCore/platform/ErrorPtr.h"

#include <utility>

namespace zentor {

namespace {

std::string describe(const std::exception_ptr& error) {
    return errorDescription(error, "The operation could not be completed.");
}

// Copies the nodes, so the list can still be moved into a result afterwards. If an id occurs
// twice, the first node stays.
std::map<std::int64_t, CampaignNode> byId(const std::vector<CampaignNode>& campaigns) {
    std::map<std::int64_t, CampaignNode> nodes;
    for (const CampaignNode& campaign : campaigns) nodes.emplace(campaign.id, campaign);
    return nodes;
}

}  // namespace

// ----- Generations, cache -----

std::uint64_t CampaignsModel::bumpGeneration() {
    // Asks work holding the old token to stop, and makes late answers recognisable by their old
    // number. A stop request cannot be withdrawn, so without a new source the next generation's
    // work would start out stopped.
    generationStop_.request_stop();
    generationStop_ = std::stop_source();
    return ++generation_;
}

DrillCacheKey CampaignsModel::cacheKeyOf(const Key& key) const {
    return DrillCacheKey(deps_.adAccountId, deps_.adamId, key.start, key.end);
}

// The task works on copies of the cache, hook and key, and `apply` comes back on the main thread.
// No generation is checked here: callers must decide in `apply` whether the answer still counts.
void CampaignsModel::readCache(const DrillCacheKey& key, std::function<void(std::optional<DrillCacheEntry>)> apply) {
    runThenApplyOnMainThread(
        deps_.pool, this,
        [cache = cache_, read = deps_.readCache, key, now = deps_.clock()] {
            return read ? read(cache, key, now) : cache.load(key, now);
        },
        std::move(apply));
}

void CampaignsModel::saveCache() {
    // An entry needs a tree, the range it covers and the key it is filed under.
    if (!currentRange_ || !result() || !cacheKey_) return;
    // The writer reads the published tree itself rather than a copy made here: a large tree
    // takes milliseconds to copy, and the tree is never changed, only replaced. Only keywords
    // showing a test bid need a changed copy, which the writer makes.
    startOnPool(cacheWriter_.get(),
                [cache = cache_, tree = published_, savedAt = deps_.clock(), range = *currentRange_,
                 warnings = warnings_, key = *cacheKey_, realBids = realBids_, testBids = testBids_] {
                    try {
                        const std::vector<CampaignNode>& campaigns = (*tree)->campaigns;
                        if (realBids.empty()) {
                            cache.save(savedAt, range, campaigns, warnings, key);
                        } else {
                            // A test bid is never stored: the next start would show it as the keyword's own.
                            std::vector<CampaignNode> real = campaigns;
                            for (CampaignNode& campaign : real) putBackRealBids(campaign, realBids, testBids);
                            cache.save(savedAt, range, real, warnings, key);
                        }
                    } catch (const std::exception&) {
                        // A failed write leaves the earlier file; the tree on screen is unaffected.
                    }
                });
}

void CampaignsModel::waitForCacheWrites() { cacheWriter_->waitForDone(); }

// ----- Restore -----

void CampaignsModel::restoreFromCache(const Key& key, std::function<void(bool found)> done) {
    restore(key, [done = std::move(done)](Restored outcome) {
        // Like a restore whose caller has gone, one overtaken by a newer request counts as
        // found: nothing is to be loaded in its place.
        if (done) done(outcome != Restored::missing);
    });
}

// Numbers the request before reading and compares on return. With requests 1 and 2 open,
// treeRequests_ is 2, so answer 1 reports overtaken whichever comes first, and only answer 2 can
// show a tree. A missing entry leaves the shown tree alone. `done` is called unchecked and must
// not be empty.
void CampaignsModel::restore(const Key& key, std::function<void(Restored)> done) {
    const DrillCacheKey cacheKey = cacheKeyOf(key);
    const std::uint64_t request = ++treeRequests_;
    readCache(cacheKey, [this, key, cacheKey, request, done = std::move(done)](std::optional<DrillCacheEntry> entry) {
        // Only the newest request decides the tree; reads may come back in any order.
        if (request != treeRequests_) return done(Restored::overtaken);
        if (!entry) return done(Restored::missing);
        showEntry(key, cacheKey, std::move(*entry));
        done(Restored::shown);
    });
}

// Replaces the whole state by a cached tree. The running load is ended and the generation raised
// first, so that its late answers cannot change the restored nodes. overview_ is emptied because a
// cache entry has none; children can be requested again once startOverview() has brought one.
void CampaignsModel::showEntry(const Key& key, const DrillCacheKey& cacheKey, DrillCacheEntry entry) {
    abandonLoad();
    overviewRunning_ = false;
    bumpGeneration();
    cancelFlush();
    forgetTestBids();
    cacheKey_ = cacheKey;
    overview_.reset();
    // Copied before the entry's lists are moved into the result below.
    nodes_ = byId(entry.campaigns);
    warnings_ = entry.warnings;
    currentRange_ = entry.range();
    setFailedIds({});
    freshIds_.clear();
    inflight_.clear();
    wanted_.clear();
    wantAll_ = false;
    setLoadingAll(false);
    setLoading(false);
    loadingKey_.reset();
    setProgress(std::nullopt);
    setDetailText(std::nullopt);
    setError(std::nullopt);
    // The entry's tree becomes the result itself, not a copy of it.
    setResult(DrillDownResult{std::move(entry.campaigns), entry.range(), std::move(entry.warnings)});
    setResultKey(key);
    setCachedAt(entry.savedAt);
    setFetchedAt(entry.savedAt);
    loadRevenue(entry.range(), false);
    // Comes last because it may lead to startOverview(), which needs the result key set above and
    // is reached only while loading_ is off.
    askForOpenCampaign();
}

// ----- Full load -----

void CampaignsModel::abandonLoad() {
    // The load leaves currentLoad_ before its callback runs, so a callback that starts another
    // load finds the slot free and the same load is not ended twice.
    LoadPtr running = std::move(currentLoad_);
    currentLoad_.reset();
    if (running && running->done) running->done();
}

// Expects load->generation to be the current one. If the shown tree already has the load's key, it
// stays on screen while the overview is fetched. Otherwise the tree is cleared and the cache is
// asked first, so that saved rows can show during the request. Both ways end in requestOverview()
// with the nodes whose children may be carried over.
void CampaignsModel::load(const LoadPtr& load) {
    cacheKey_ = cacheKeyOf(load->key);
    cancelFlush();
    setFailedIds({});
    freshIds_.clear();
    inflight_.clear();
    setLoadingAll(false);

    if (resultKey_ == load->key && result()) {
        requestOverview(load, nodes_);
        return;
    }
    setResult(std::nullopt);
    nodes_.clear();
    setCachedAt(std::nullopt);
    readCache(*cacheKey_, [this, load](std::optional<DrillCacheEntry> entry) {
        // The cache read carries no stop token, so this comparison is what drops an answer for an
        // overtaken load.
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

// Starts the first phase. The loader's callbacks touch the model only through a main-thread hop
// and a guarded pointer, so they may outlive it. Without a loader the load finishes at once, which
// keeps the loading state from staying on.
void CampaignsModel::requestOverview(const LoadPtr& load, std::map<std::int64_t, CampaignNode> previous) {
    if (!deps_.loader) {
        finish(load->generation);
        return;
    }
    QPointer<CampaignsModel> guard(this);
    const std::stop_token stop = generationToken();
    // Copies of the callback share this one map instead of duplicating the nodes; applyOverview()
    // receives it by move.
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

void CampaignsModel::overviewFailed(const LoadPtr& load, std::exception_ptr error) {
    // A cancelled, outdated or automatic load leaves the error text as it is. finish() is called
    // in any case and does its own generation check.
    if (!isCancellation(error) && generation_ == load->generation && !autoRun_) setError(describe(error));
    finish(load->generation);
}

// Ends the first phase and starts the second. nodes_ is rebuilt from the overview, so campaigns no
// longer in it disappear, while known children are carried over to keep their rows visible.
// Carried children are not entered in freshIds_, which is how finishChildren() tells them from
// reloaded ones.
void CampaignsModel::applyOverview(const LoadPtr& load, DrillOverview overview,
                                   std::map<std::int64_t, CampaignNode> previous) {
    if (generation_ != load->generation) return;
    currentRange_ = overview.range;
    warnings_ = overview.warnings;
    nodes_.clear();
    for (CampaignNode& node : overview.skeleton()) {
        auto earlier = previous.find(node.id);
        if (earlier != previous.end() && earlier->second.childrenLoaded) {
            node.adGroups = std::move(earlier->second.adGroups);
            node.childrenLoaded = true;
            // The carried children are Apple's (test bids were put back when this load
            // began); a test bid set since then shows on them too.
            showTestBids(node);
        }
        nodes_.emplace(node.id, std::move(node));
    }
    // Both values are taken before the overview is moved into overview_.
    const std::vector<Campaign> active = overview.activeCampaigns();
    const DayRange overviewRange = overview.range;
    overview_ = std::move(overview);
    // With no result key the tree counts as unfinished: finishLoadAll() does not save it.
    // finishChildren() sets the key once the active campaigns are through.
    setResultKey(std::nullopt);
    publishResult();
    if (load->force) dropRevenueOf(Key{overviewRange.startString(), overviewRange.endString()});
    loadRevenue(overviewRange, false);

    activeTotal_ = static_cast<std::int64_t>(active.size());
    activeDone_ = 0;
    // Marked before askForOpenCampaign() runs below, so that an active campaign on the open screen
    // is not requested a second time.
    for (const Campaign& campaign : active) inflight_.insert(campaign.id);
    updateProgress();
    const std::uint64_t generation = load->generation;
    QPointer<CampaignsModel> guard(this);
    requestChildren(active, generation, true, [guard, load] {
        if (guard) guard->finishChildren(load);
    });
    askForOpenCampaign();
}

void CampaignsModel::finishChildren(const LoadPtr& load) {
    if (generation_ != load->generation) return;
    // Children that this load did not bring are dropped, so old figures do not pass for new ones.
    // A campaign that is not active, has cached children and was not asked for meanwhile becomes
    // unloaded again.
    for (auto& [id, node] : nodes_) {
        if (node.childrenLoaded && !freshIds_.count(id)) {
            node.adGroups.clear();
            node.childrenLoaded = false;
        }
    }
    // The tree is published right here, so a pending timer would only publish it again.
    cancelFlush();
    publishResult();
    setResultKey(load->key);
    setFetchedAt(deps_.clock());
    setCachedAt(std::nullopt);
    saveCache();
    // Campaigns asked for while there was no overview have waited here. The set is emptied before
    // the loop because loadChildren() can add to it.
    const std::set<std::int64_t> wanted = std::exchange(wanted_, {});
    for (std::int64_t id : wanted) loadChildren(id);
    finish(load->generation);
}

void CampaignsModel::finish(std::uint64_t generation) {
    if (generation_ != generation) return;
    // Goes off before askForOpenCampaign(), since loadChildren() starts an overview of its own
    // only while no load runs.
    setLoading(false);
    setProgress(std::nullopt);
    setDetailText(std::nullopt);
    loadingKey_.reset();
    // Taken out first, so that afterLoad() may start a new load without this one still in place.
    LoadPtr ended = std::move(currentLoad_);
    currentLoad_.reset();
    // Done or failed, the load has dropped any campaign load it overtook.
    askForOpenCampaign();
    if (ended && ended->generation == generation) afterLoad(ended);
}

// ----- Children -----

void CampaignsModel::requestChildren(std::vector<Campaign> campaigns, std::uint64_t generation, bool countsActive,
                                     std::function<void()> finished) {
    // Callers must have made sure that the loader and overview_ exist, as both are dereferenced.
    // `countsActive` is true for the second phase of a full load only; campaigns loaded on demand
    // must not move its progress.
    QPointer<CampaignsModel> guard(this);
    const std::stop_token stop = generationToken();
    deps_.loader->children(
        std::move(campaigns), *overview_, stop,
        [guard, generation, countsActive, stop](const DrillLoadEvent& event) {
            postToMainThread(
                guard, [guard, event, generation, countsActive] { guard->handle(event, generation, countsActive); },
                stop);
        },
        [guard, stop, finished = std::move(finished)] { postToMainThread(guard, finished, stop); });
}

void CampaignsModel::handle(const DrillLoadEvent& event, std::uint64_t generation, bool countsActive) {
    if (generation != generation_) return;
    // A failed campaign counts towards the progress like a loaded one, or the count would never
    // reach the total. Its id in failedIds_ keeps loadAll() from asking again until retry() or a
    // new load removes it.
    if (const auto* failure = std::get_if<DrillLoadFailure>(&event)) {
        inflight_.erase(failure->campaign.id);
        std::set<std::int64_t> failed = failedIds_;
        failed.insert(failure->campaign.id);
        setFailedIds(std::move(failed));
        warnings_.push_back("Could not load the ad groups and keywords of " + failure->campaign.name + ": " +
                            failure->description);
    } else {
        const auto& loaded = std::get<LoadedCampaign>(event);
        // Refers to the node stored in nodes_, so test bids are laid over that copy and the event
        // stays as it came.
        CampaignNode& node = nodes_[loaded.node.id] = loaded.node;
        showTestBids(node);
        freshIds_.insert(loaded.node.id);
        inflight_.erase(loaded.node.id);
    }
    if (countsActive) {
        ++activeDone_;
        updateProgress();
    }
    scheduleFlush();
}

void CampaignsModel::updateProgress() {
    // The total passed on is at least 1, so it is never zero: without active campaigns it is 0 of
    // 1, while the text says 0 of 0. At 3 of 8 the detail line reads 3 of 8; at 8 of 8 it is
    // removed.
    setProgress(CheckProgress{
        activeDone_, std::max<std::int64_t>(activeTotal_, 1),
        "Loaded " + std::to_string(activeDone_) + " of " + std::to_string(activeTotal_) + " active campaigns"});
    if (activeDone_ < activeTotal_) {
        setDetailText("Loading details \u00b7 " + std::to_string(activeDone_) + " of " + std::to_string(activeTotal_));
    } else {
        setDetailText(std::nullopt);
    }
}

void CampaignsModel::scheduleFlush() {
    // One publication is pending at a time; events until then go with it.
    if (!flushTimer_->isActive()) flushTimer_->start();
}

void CampaignsModel::cancelFlush() { flushTimer_->stop(); }

// With an overview the children are requested now, unless they are loaded, in flight or failed.
// Without one the id waits in wanted_, and applyBehindOverview() or finishChildren() calls this
// again for it.
void CampaignsModel::loadChildren(std::int64_t campaignId) {
    if (overview_ && deps_.loader) {
        if (inflight_.count(campaignId) || failedIds_.count(campaignId)) return;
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
    // A running load fetches an overview itself and takes up wanted_ when its children are done.
    if (!loading_) startOverview();
}

void CampaignsModel::askForOpenCampaign() {
    // The open screen asks for its children when it appears and when they go; a load of an
    // older generation it was waiting for brings nothing, so the model asks again for it.
    if (nav_.path.empty()) return;
    const std::int64_t campaignId = nav_.path.back().campaign;
    auto node = nodes_.find(campaignId);
    if (node != nodes_.end() && !node->second.childrenLoaded) loadChildren(campaignId);
}

// The id has to leave failedIds_ first, because loadChildren() skips failed campaigns once there
// is an overview.
void CampaignsModel::retry(std::int64_t campaignId) {
    std::set<std::int64_t> failed = failedIds_;
    failed.erase(campaignId);
    setFailedIds(std::move(failed));
    loadChildren(campaignId);
}

// Requests all campaigns still without children in one go, leaving out those in flight or failed.
// Without an overview it only notes the wish and fetches one; applyBehindOverview() then calls it
// again.
void CampaignsModel::loadAll() {
    if (overview_ && deps_.loader) {
        if (loadingAll_) return;
        std::vector<Campaign> pending;
        for (const Campaign& campaign : overview_->campaigns) {
            auto node = nodes_.find(campaign.id);
            if (node == nodes_.end() || node->second.childrenLoaded || inflight_.count(campaign.id) ||
                failedIds_.count(campaign.id))
                continue;
            pending.push_back(campaign);
        }
        // Comes before the flag is set: with no request made, finishLoadAll() would not run to
        // clear it.
        if (pending.empty()) return;
        setLoadingAll(true);
        for (const Campaign& campaign : pending) inflight_.insert(campaign.id);
        const std::uint64_t generation = generation_;
        QPointer<CampaignsModel> guard(this);
        requestChildren(std::move(pending), generation, false, [guard, generation] {
            if (guard) guard->finishLoadAll(generation);
        });
        return;
    }
    if (!loading_ && !loadingAll_) {
        // Set before the call, because startOverview() returns early if an overview is already on
        // its way; that one then picks up the flag.
        wantAll_ = true;
        startOverview();
    }
}

void CampaignsModel::finishLoadAll(std::uint64_t generation) {
    if (generation != generation_) return;
    setLoadingAll(false);
    cancelFlush();
    publishResult();
    // Without a key a full load is still in its second phase, and finishChildren() saves the tree
    // when that ends.
    if (resultKey_) saveCache();
}

// ----- The overview behind a restored tree -----

void CampaignsModel::startOverview() {
    // Fetches the overview that a restored tree lacks, at most one at a time. The range comes from
    // the key of the shown tree, so the overview matches its rows. The generation stays, as the
    // tree remains valid.
    if (overview_ || overviewRunning_ || !resultKey_ || !deps_.loader) return;
    overviewRunning_ = true;
    const std::uint64_t generation = generation_;
    const std::stop_token stop = generationToken();
    QPointer<CampaignsModel> guard(this);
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

// Stores the overview without touching nodes_ or the shown tree, then serves what was waiting for
// it.
void CampaignsModel::applyBehindOverview(std::uint64_t generation, DrillOverview overview) {
    if (generation != generation_) return;
    overviewRunning_ = false;
    overview_ = std::move(overview);
    const std::set<std::int64_t> wanted = std::exchange(wanted_, {});
    for (std::int64_t id : wanted) loadChildren(id);
    // The wanted campaigns are in flight by now, so loadAll() does not request them again.
    if (wantAll_) {
        wantAll_ = false;
        loadAll();
    }
}

// The waiting campaigns move to failedIds_, so that observers learn their children are not coming.
// A cancelled request does the same but sets no error text.
void CampaignsModel::behindOverviewFailed(std::uint64_t generation, std::exception_ptr error) {
    if (generation != generation_) return;
    overviewRunning_ = false;
    std::set<std::int64_t> failed = failedIds_;
    failed.insert(wanted_.begin(), wanted_.end());
    wanted_.clear();
    setFailedIds(std::move(failed));
    wantAll_ = false;
    if (!isCancellation(error)) setError(describe(error));
}

// ----- Observed state -----

void CampaignsModel::setResult(std::optional<DrillDownResult> result) {
    // A drill-down has no equality: every assignment tells.
    auto replaced = std::exchange(published_, std::make_shared<std::optional<DrillDownResult>>(std::move(result)));
    // Cleared before the signal, so that observers reacting to the new tree find it empty.
    maskKeysRegistered_.clear();
    emit resultChanged();
    // Freeing a large tree takes milliseconds; the writer's thread lets go of the replaced one
    // (after any write still reading it).
    if (*replaced) startOnPool(cacheWriter_.get(), [replaced = std::move(replaced)] {});
}

// This setter and those below signal only a real change, so the blanket resets in showEntry() and
// finish() do not disturb observers of fields that already had that value.
void CampaignsModel::setResultKey(std::optional<Key> key) {
    if (assignIfChanged(resultKey_, std::move(key))) emit resultKeyChanged();
}

void CampaignsModel::setFetchedAt(std::optional<TimePoint> at) {
    if (assignIfChanged(fetchedAt_, at)) emit fetchedAtChanged();
}

void CampaignsModel::setCachedAt(std::optional<TimePoint> at) {
    if (assignIfChanged(cachedAt_, at)) emit cachedAtChanged();
}

void CampaignsModel::setLoading(bool on) {
    if (assignIfChanged(loading_, on)) emit loadingChanged();
}

void CampaignsModel::setLoadingAll(bool on) {
    if (assignIfChanged(loadingAll_, on)) emit loadingAllChanged();
}

void CampaignsModel::setProgress(std::optional<CheckProgress> progress) {
    if (assignIfChanged(progress_, std::move(progress))) emit progressChanged();
}

void CampaignsModel::setDetailText(std::optional<std::string> text) {
    if (assignIfChanged(detailText_, std::move(text))) emit detailTextChanged();
}

void CampaignsModel::setError(std::optional<std::string> error) {
    if (assignIfChanged(error_, std::move(error))) emit errorChanged();
}

void CampaignsModel::setRefreshNote(std::optional<std::string> note) {
    if (assignIfChanged(refreshNote_, std::move(note))) emit refreshNoteChanged();
}

void CampaignsModel::setFailedIds(std::set<std::int64_t> ids) {
    if (assignIfChanged(failedIds_, std::move(ids))) emit failedIdsChanged();
}

}  // namespace zentor
