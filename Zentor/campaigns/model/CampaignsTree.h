#pragma once

#include <QObject>

#include "Zentor/campaigns/model/CampaignsCache.h"
#include "Zentor/campaigns/model/CampaignsDependencies.h"
#include "Zentor/campaigns/model/CampaignsLoadStatus.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/drill/DrillCache.h"
#include "ZentorCore/drill/DrillLoad.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/rank/ZentorService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

class QTimer;

namespace zentor {

class CampaignsModel;

// The drill-down of one report range that the campaign screens show, and how it gets there:
// a restore from the disk cache, the two-phase full load from Apple Ads (campaigns first,
// then the children of the active ones), single campaigns and "Load the rest" on demand, the
// coalesced publication of what arrives, and the writes back to the disk cache.
//
// Main thread only. Setters tell observers only about a change; the result always tells.
// Loads and cache reads run on the worker pool and come back through the one worker-to-main
// hop; a generation counter, bumped by every load and restore, drops what a superseded piece
// of work brings, and nothing comes back once the tree is gone. It reaches its sibling parts
// (test bids, the RevenueCat join, navigation) through the owner.
class CampaignsTree : public QObject {
    Q_OBJECT

public:
    // The first and last day ("yyyy-MM-dd") of a resolved report range: one drill-down.
    struct Key {
        std::string start;
        std::string end;

        // A day text that does not read gives `now` for that end.
        DayRange range(TimePoint now) const;

        friend auto operator<=>(const Key&, const Key&) = default;
    };

    // How a full load ended for the one who started it: `finished` when it ran to its end
    // (done or failed) as generation `generation`, not when a newer load or restore took over.
    struct LoadEnd {
        bool finished = false;
        std::uint64_t generation = 0;
    };
    using LoadDone = std::function<void(LoadEnd)>;

    // How a restore ended: its entry shown, no entry, or a restore or load asked for after
    // it overtook it (it then changes nothing).
    enum class Restored { shown, missing, overtaken };

    // The dependencies' pool must be set.
    CampaignsTree(const CampaignsDependencies& dependencies, CampaignsModel& owner, QObject* parent = nullptr);
    ~CampaignsTree() override;

    // ----- Loading -----

    // Shows the disk-cache entry of the key; `done` tells whether there was one.
    void restoreFromCache(const Key& key, std::function<void(bool found)> done);
    void restore(const Key& key, std::function<void(Restored)> done);
    // Reads the key from Apple Ads, the cache first unless its tree is the shown one; a
    // running load gives way. Test bids are dropped and RevenueCat loads the range (afresh
    // with `force`). An `automatic` load shows no error.
    void startLoad(const Key& key, bool force, bool automatic, LoadDone done);
    // The ad groups and keywords of one campaign, unless loaded, loading or failed.
    void loadChildren(std::int64_t campaignId);
    // "Load the rest": the children of every campaign that has none yet.
    void loadAll();
    // "Try again" of a campaign whose children failed.
    void retry(std::int64_t campaignId);
    // Writes the shown tree to the disk cache, one write after another, in the background.
    // Keywords still showing a test bid are written with their real bid.
    void saveCache();
    // The disk cache the tree reads and writes.
    CampaignsCache& cache() { return cache_; }

    // ----- The drill-down -----

    const std::optional<DrillDownResult>& result() const { return *published_; }
    // The same, as the shared value it is: a new publication is a new pointer.
    const std::shared_ptr<const std::optional<DrillDownResult>>& sharedResult() const { return published_; }
    const std::optional<Key>& resultKey() const { return resultKey_; }
    const std::optional<TimePoint>& fetchedAt() const { return fetchedAt_; }
    const std::optional<TimePoint>& cachedAt() const { return cachedAt_; }
    // Whether a load runs, its progress, the last error and the campaigns that failed.
    CampaignsLoadStatus* status() const { return status_; }
    // The key of the running full load.
    const std::optional<Key>& loadingKey() const { return loadingKey_; }
    std::uint64_t generation() const { return generation_; }

    // Target country codes of the shown result, ordered by their names in the user's locale.
    std::vector<std::string> countries() const;
    // Campaigns of the shown result whose ad groups and keywords are not loaded.
    std::int64_t unloadedCount() const;

    // The loaded campaigns by id, as they stand before the next publication.
    const std::map<std::int64_t, CampaignNode>& nodes() const { return nodes_; }
    // Writes each bid into the matching loaded keywords as their own bid; publishes nothing.
    void applyBids(const std::map<std::int64_t, Money>& bids);
    // The loaded campaigns holding at least one of the keywords (campaigns whose ad groups
    // are not loaded contribute nothing).
    std::set<std::int64_t> campaignIds(const std::vector<std::int64_t>& containingKeywords) const;
    // With a range: the shown result rebuilt from the loaded nodes, by spend.
    void publishResult();
    // No bid is a test bid any more (the tree is replaced, or test mode ended): every keyword
    // still showing its test bid shows Apple's again.
    void forgetTestBids();

signals:
    void resultChanged();
    void resultKeyChanged();
    void fetchedAtChanged();
    void cachedAtChanged();

private:
    // One full load, from the refresh that started it to its end.
    struct FullLoad {
        std::uint64_t generation = 0;
        Key key;
        bool force = false;
        LoadDone done;
    };
    using LoadPtr = std::shared_ptr<FullLoad>;

    void load(const LoadPtr& load);
    void requestOverview(const LoadPtr& load, std::map<std::int64_t, CampaignNode> previous);
    void applyOverview(const LoadPtr& load, DrillOverview overview, std::map<std::int64_t, CampaignNode> previous);
    void overviewFailed(const LoadPtr& load, std::exception_ptr error);
    void finishChildren(const LoadPtr& load);
    // Ends the load of generation `generation` if it is still the running one.
    void finish(std::uint64_t generation);
    // The running load gives way: its refresh ends without a note.
    void abandonLoad();
    void startOverview();
    void applyBehindOverview(std::uint64_t generation, DrillOverview overview);
    void behindOverviewFailed(std::uint64_t generation, std::exception_ptr error);
    void finishLoadAll(std::uint64_t generation);
    // Whatever replaced the tree: the campaign of the open campaign or ad group screen gets
    // its children when it has none and they are neither loading nor failed.
    void askForOpenCampaign();
    void handle(DrillLoadEvent event, std::uint64_t generation, bool countsActive);
    void updateProgress();
    void scheduleFlush();
    void cancelFlush();
    // A new generation: work of the older ones stops and what it brings is dropped.
    std::uint64_t bumpGeneration();
    std::stop_token generationToken() const { return generationStop_.get_token(); }
    void showEntry(const Key& key, const DrillCacheKey& cacheKey, DrillCacheEntry entry);
    void requestChildren(std::vector<Campaign> campaigns, std::uint64_t generation, bool countsActive,
                         std::function<void()> finished);
    // A result made from `nodes_` as they are now, or (fromNodes false) from anything else.
    void setResult(std::optional<DrillDownResult> result, bool fromNodes = false);
    void setResultKey(std::optional<Key> key);
    void setFetchedAt(std::optional<TimePoint> at);
    void setCachedAt(std::optional<TimePoint> at);

    CampaignsDependencies deps_;
    CampaignsModel& owner_;
    CampaignsCache cache_;

    // The shown result, replaced by every publication and never changed in place, so that a
    // cache write can read the tree it was asked for while the screens go on with a newer one.
    std::shared_ptr<const std::optional<DrillDownResult>> published_ =
        std::make_shared<std::optional<DrillDownResult>>();
    std::optional<Key> resultKey_;
    std::optional<TimePoint> fetchedAt_;
    std::optional<TimePoint> cachedAt_;
    CampaignsLoadStatus* status_ = nullptr;

    std::uint64_t generation_ = 0;
    std::stop_source generationStop_;
    // Restores and loads asked for so far: a restore shows its entry only when it is the
    // newest, whatever order the cache reads come back in.
    std::uint64_t treeRequests_ = 0;
    LoadPtr currentLoad_;
    std::optional<Key> loadingKey_;
    bool autoRun_ = false;
    std::optional<DrillCacheKey> cacheKey_;
    std::optional<DayRange> currentRange_;
    std::optional<DrillOverview> overview_;
    std::map<std::int64_t, CampaignNode> nodes_;
    // The campaigns of `nodes_` changed since the result was last made from them; all of them
    // when the result was made otherwise or `nodes_` changed as a whole.
    std::set<std::int64_t> changedSincePublished_;
    bool allChangedSincePublished_ = true;
    std::vector<std::string> warnings_;
    std::set<std::int64_t> freshIds_;
    std::set<std::int64_t> inflight_;
    std::set<std::int64_t> wanted_;
    bool wantAll_ = false;
    bool overviewRunning_ = false;
    std::int64_t activeTotal_ = 0;
    std::int64_t activeDone_ = 0;
    QTimer* flushTimer_ = nullptr;
};

}  // namespace zentor
