/*
 * Reads and writes drill-down entries away from the main thread. A read runs on the shared pool
 * and hands its result to a main-thread callback, while writes and releases of old trees queue on
 * a private pool limited to one thread, which keeps them in order. The destructor waits for that
 * queue.
 */
#include "Zentor/campaigns/model/CampaignsCache.h"

#include <QObject>
#include <QThreadPool>

#include "Zentor/foundation/MainThreadHop.h"

#include <exception>
#include <utility>

namespace zentor {

CampaignsCache::CampaignsCache(const CampaignsDependencies& dependencies)
    : cache_(dependencies.cacheDirectory, dependencies.clock),
      adAccountId_(dependencies.adAccountId),
      adamId_(dependencies.adamId),
      pool_(dependencies.pool),
      readHook_(dependencies.readCache),
      clock_(dependencies.clock),
      writer_(std::make_unique<QThreadPool>()) {
    writer_->setMaxThreadCount(1);
}

CampaignsCache::~CampaignsCache() { writer_->waitForDone(); }

DrillCacheKey CampaignsCache::keyOf(const std::string& start, const std::string& end) const {
    return DrillCacheKey(adAccountId_, adamId_, start, end);
}

void CampaignsCache::read(const DrillCacheKey& key, QObject* context,
                          std::function<void(std::optional<DrillCacheEntry>)> apply) {
    // The task gets copies of the cache, hook and key, so it does not reach into this object from
    // a worker; the clock is read here, at the time of the call.
    runThenApplyOnMainThread(
        pool_, context,
        [cache = cache_, read = readHook_, key, now = clock_()] {
            return read ? read(cache, key, now) : cache.load(key, now);
        },
        std::move(apply));
}

void CampaignsCache::write(Write write) {
    startOnPool(writer_.get(), [cache = cache_, write = std::move(write)] {
        try {
            // The caller must pass a tree that holds a result.
            const std::vector<CampaignNode>& campaigns = (*write.tree)->campaigns;
            if (write.realBids.empty()) {
                cache.save(write.savedAt, write.range, campaigns, write.warnings, write.key);
            } else {
                // A test bid is never stored: the next start would show it as the keyword's own.
                std::vector<CampaignNode> real = campaigns;
                for (CampaignNode& campaign : real)
                    CampaignsTestBids::putBackRealBids(campaign, write.realBids, write.testBids);
                cache.save(write.savedAt, write.range, real, write.warnings, write.key);
            }
        } catch (const std::exception&) {
            // A failed write leaves the earlier file; the tree on screen is unaffected.
        }
    });
}

void CampaignsCache::release(std::shared_ptr<const std::optional<DrillDownResult>> tree) {
    // The body can be empty: the captured pointer goes with the task, and the tree with it if this
    // was the last reference.
    startOnPool(writer_.get(), [tree = std::move(tree)] {});
}

void CampaignsCache::waitForWrites() { writer_->waitForDone(); }

}  // namespace zentor
