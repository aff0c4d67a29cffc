#pragma once

#include "Zentor/campaigns/model/CampaignsDependencies.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/drill/DrillCache.h"
#include "ZentorCore/drill/DrillTree.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QThreadPool;

namespace zentor {

// The disk cache of one app's drill-downs as the campaigns tree uses it. Reads run on the
// worker pool and come back on the main thread; writes run one after another on a thread of
// their own, in the order asked for, so an older tree never overwrites a newer one. Replaced
// trees are let go on that thread too: freeing a large tree takes milliseconds.
class CampaignsCache {
public:
    // One write: the published tree as it is shared with the screens (never copied here),
    // and the bids that must go to disk in place of test bids.
    struct Write {
        std::shared_ptr<const std::optional<DrillDownResult>> tree;
        TimePoint savedAt;
        DayRange range;
        std::vector<std::string> warnings;
        DrillCacheKey key;
        // Each test-bid keyword's own bid from before its test bid, and the test bids shown.
        CampaignsTestBids::RealBids realBids;
        std::map<std::int64_t, Money> testBids;
    };

    explicit CampaignsCache(const CampaignsDependencies& dependencies);
    // Waits for the writes still running.
    ~CampaignsCache();

    CampaignsCache(const CampaignsCache&) = delete;
    CampaignsCache& operator=(const CampaignsCache&) = delete;

    // The entry of the ad account, app and days.
    DrillCacheKey keyOf(const std::string& start, const std::string& end) const;
    // Reads the entry off the main thread; `apply` runs on the main thread unless `context`
    // is gone by then.
    void read(const DrillCacheKey& key, QObject* context, std::function<void(std::optional<DrillCacheEntry>)> apply);
    // Queues the write. A failed write leaves the earlier file.
    void write(Write write);
    // Lets go of a replaced tree on the writer's thread, after any write still reading it.
    void release(std::shared_ptr<const std::optional<DrillDownResult>> tree);
    // Waits until every write asked for so far is done (for tests and shutdown).
    void waitForWrites();

private:
    DrillCache cache_;
    std::optional<std::int64_t> adAccountId_;
    std::string adamId_;
    QThreadPool* pool_;
    std::function<std::optional<DrillCacheEntry>(const DrillCache&, const DrillCacheKey&, TimePoint)> readHook_;
    Clock clock_;
    // One thread, so that writes land one after another.
    std::unique_ptr<QThreadPool> writer_;
};

}  // namespace zentor
