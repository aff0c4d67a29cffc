#pragma once

#include <QObject>

#include "Zentor/session/FetchKey.h"
#include "Zentor/session/SessionDependencies.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/rank/DailyShareCache.h"
#include "ZentorCore/rank/DailyShareIndex.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace zentor {

// This week's daily numbers of one app: the rows by keyword and day with the key and time
// they were saved for, the load state and error, the daily cache, and the automatic fetch
// that renews them at most once per 6 hours per key.
//
// Main thread. The cache and the network run on the dependencies' pool and come back to the
// main thread; dropping it cancels a running fetch and drops what is still to come. At most
// one fetch runs at a time.
class DailyNumbers : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void()>;

    // Uses the dependencies' service, clock, pool and cache folder; the pool must be set.
    DailyNumbers(std::string adamId, AdsAPIClient client, SessionDependencies dependencies, QObject* parent = nullptr);
    ~DailyNumbers() override;

    const DailyShareCache& cache() const { return cache_; }
    const DailyShareIndex& index() const { return *index_; }
    // The same index, shared: each shown index is a value of its own, never changed in place,
    // so that whoever keeps rows made from it can tell a new one by its identity.
    const std::shared_ptr<const DailyShareIndex>& sharedIndex() const { return index_; }
    const std::optional<DailyShareCacheKey>& key() const { return key_; }
    const std::optional<TimePoint>& savedAt() const { return savedAt_; }
    bool loading() const { return loading_; }
    const std::optional<std::string>& error() const { return error_; }

    // This week's key for the ad slot.
    DailyShareCacheKey currentKey(Slot slot) const;
    // Brings the numbers in line with this week's key for the slot, from memory, the cache or
    // Apple; `force` fetches from Apple even when fresh. The key is taken once, now.
    void load(Slot slot, bool force, Done done = {});
    // Fetches the week for the key (its slot is the one asked for) and stores the rows under
    // it. An automatic fetch neither clears nor sets the error.
    void fetch(const DailyShareCacheKey& key, const DayRange& range, bool automatic, Done done = {});

signals:
    void indexChanged();
    void keyChanged();
    void loadingChanged();
    void errorChanged();

private:
    struct CacheRead;
    struct FetchOutcome;

    void decide(const DailyShareCacheKey& key, const DayRange& range, bool force, Done done);
    // Shows rows that arrived for the key: the index always tells, the key and time only
    // about a change.
    void show(DailyShareIndex index, std::optional<DailyShareCacheKey> key, std::optional<TimePoint> savedAt);
    void setLoading(bool on);
    void setError(std::optional<std::string> error);

    std::string adamId_;
    AdsAPIClient client_;
    SessionDependencies deps_;
    DailyShareCache cache_;

    std::shared_ptr<const DailyShareIndex> index_ = std::make_shared<const DailyShareIndex>();
    std::optional<DailyShareCacheKey> key_;
    std::optional<TimePoint> savedAt_;
    bool loading_ = false;
    std::optional<std::string> error_;
    std::map<std::string, TimePoint> lastAuto_;  // by the key's file name
    std::stop_source stop_;
};

}  // namespace zentor
