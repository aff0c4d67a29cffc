#pragma once

#include <QObject>

#include "Zentor/session/FetchKey.h"
#include "Zentor/session/SessionDependencies.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/drill/KeywordStatusIndex.h"
#include "ZentorCore/rank/RankCache.h"
#include "ZentorCore/rank/RankHistory.h"
#include "ZentorCore/rank/ZentorService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class QTimer;

namespace zentor {

// The shown rank check of one app and how it is kept current: the result with the key and
// time it was made for, whether it came from the rank cache, its trends, the load state and
// the status note; the reads of the rank cache, the fetches from Apple (only the newest may
// store) and the once-a-day automatic refresh.
//
// Main thread. Cache files, trends, snapshots and the network run on the dependencies' pool
// and come back to the main thread; dropping it cancels a running fetch and drops what is
// still to come. Setters tell observers only about a change, except setResult.
class RankRefresh : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void()>;

    // `currentKey` is the fetch key the session's parameters ask for now; it is read when a
    // refresh starts and when a cache read decides on the automatic refresh. Uses the
    // dependencies' service, defaults, clock, pool, folders and note duration; the defaults
    // and the pool must be set.
    RankRefresh(std::string adamId, AdsAPIClient client, SessionDependencies dependencies,
                std::function<FetchKey()> currentKey, QObject* parent = nullptr);
    ~RankRefresh() override;

    const RankCache& cache() const { return cache_; }

    // Shared, never copied: a check holds a status per keyword and country, and the screens,
    // the cache write and the history read it in place. Null while none is shown.
    const std::shared_ptr<const CheckResult>& result() const { return result_; }
    // The shown result's statuses indexed by keyword, made on the worker that brought the
    // result; empty for a result set here (its readers index it themselves).
    const KeywordStatusIndexes& statusIndexes() const { return indexes_; }
    // Always tells observers.
    void setResult(std::shared_ptr<const CheckResult> result);
    void setResult(std::optional<CheckResult> result);
    // The shown result's statuses, in place; empty while none is shown.
    const std::vector<KeywordRankStatus>& statuses() const;
    const std::optional<FetchKey>& resultKey() const { return resultKey_; }
    const std::optional<TimePoint>& fetchedAt() const { return fetchedAt_; }
    bool fromCache() const { return fromCache_; }
    const std::map<std::string, RankTrend>& trends() const { return trends_; }
    bool loading() const { return loading_; }
    const std::optional<CheckProgress>& progress() const { return progress_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::optional<std::string>& refreshNote() const { return refreshNote_; }
    // A result is shown and was made for `key`.
    bool servesKey(const FetchKey& key) const { return result_ && resultKey_ == key; }

    // Brings the shown result in line with the current fetch key: from the shown result, the
    // rank cache or Apple. `force` always asks Apple; `fetch` allows asking Apple on a miss;
    // `checkStale` runs the automatic refresh when the result or the cache served; `silent`
    // shows no note and no error. The key and the ranking rules are taken once, now, and used
    // for the look-up, the request, the stored result and the cache file. A newer fetch from
    // Apple cancels a running one; a cancelled or superseded fetch stores nothing and shows no
    // error. `done` runs on the main thread when the refresh has ended (never after this
    // object is gone). The returned source cancels this refresh.
    std::stop_source refresh(bool force, bool fetch, bool checkStale, bool silent, Done done = {});
    // The rules from the settings as they are now.
    RankRules currentRules() const;
    RankCacheKey rankCacheKey(const FetchKey& key) const;
    RankCacheKey rankCacheKey(const FetchKey& key, const RankRules& rules) const;
    // Reads the key's cache entry off the main thread and applies a usable one; `done` tells
    // whether it was usable.
    void loadCachedRank(const FetchKey& key, std::function<void(bool usable)> done);
    // Fetches the shown result again, silently, when it is more than a day old, at most once
    // a day per key whether or not that attempt succeeds.
    void autoRefreshIfStale(TimePoint now, Done done = {});
    // Shows the note for its full time, replacing any earlier one.
    void showNote(const std::string& text);

signals:
    void resultChanged();
    void resultKeyChanged();
    void fetchedAtChanged();
    void trendsChanged();
    void loadingChanged();
    void progressChanged();
    void errorChanged();
    void refreshNoteChanged();
    // A check fetched from Apple has just become the result (with its key); its fetch time,
    // trends and note follow. Test bids of the earlier result no longer apply.
    void checkStored();
    // A result from the cache or from Apple is in place with everything that goes with it.
    void resultShown();

private:
    // What one rank load works with, taken when it starts.
    struct RankLoad {
        FetchKey key;
        RankRules rules;
        std::stop_source stop;
    };
    // The shown result a forced refresh compares the new one with, for its note.
    using PreviousResult = std::shared_ptr<const CheckResult>;
    struct CacheRead;
    struct FetchOutcome;

    void readRankCache(const std::shared_ptr<RankLoad>& load, std::function<void(bool usable)> done);
    void fetchFromApple(const std::shared_ptr<RankLoad>& load, std::optional<PreviousResult> previous, bool silent,
                        Done done);
    void storeCheck(const RankLoad& load, std::shared_ptr<const CheckResult> result, KeywordStatusIndexes indexes,
                    std::optional<PreviousResult> previous);
    // The result it replaces, and its indexes, are retired: see releaseRetired.
    void setIndexedResult(std::shared_ptr<const CheckResult> result, KeywordStatusIndexes indexes);
    // Hands what the main thread held of replaced results to a worker, which drops it there:
    // freeing a check of tens of thousands of statuses would stall the window. `trim` (a hold
    // on giving the freed heap back) is let go of there after them.
    void releaseRetired(std::shared_ptr<const void> trim = {});
    void clearNote();
    // Lets go of `trim` once the screens have swapped in their new rows; the freed heap goes
    // back to the system when the other holders (the jobs that free much) have let go too.
    void giveMemoryBackAfterRows(std::shared_ptr<const void> trim);
    // Lets go of the hold on a worker: the last one to let go trims, on its own thread.
    void letGoOfTrimOnPool(std::shared_ptr<const void> trim);

    void setResultKey(std::optional<FetchKey> key);
    void setFetchedAt(std::optional<TimePoint> at);
    void setFromCache(bool on);
    void setTrends(std::map<std::string, RankTrend> trends);
    void setLoading(bool on);
    void setProgress(std::optional<CheckProgress> progress);
    void setError(std::optional<std::string> error);
    void setRefreshNote(std::optional<std::string> note);

    std::string adamId_;
    AdsAPIClient client_;
    SessionDependencies deps_;
    std::function<FetchKey()> currentKey_;
    RankCache cache_;

    std::shared_ptr<const CheckResult> result_;
    KeywordStatusIndexes indexes_;
    std::vector<std::shared_ptr<const void>> retired_;
    std::optional<FetchKey> resultKey_;
    std::optional<TimePoint> fetchedAt_;
    bool fromCache_ = false;
    std::map<std::string, RankTrend> trends_;
    bool loading_ = false;
    std::optional<CheckProgress> progress_;
    std::optional<std::string> error_;
    std::optional<std::string> refreshNote_;

    QTimer* noteTimer_ = nullptr;
    QTimer* trimTimer_ = nullptr;
    // The hold the trim timer lets go of when it fires.
    std::shared_ptr<const void> trimAfterRows_;
    std::map<FetchKey, TimePoint> lastAuto_;
    // The fetch from Apple that may store its result; bumped by every new fetch.
    std::shared_ptr<RankLoad> currentFetch_;
    std::uint64_t fetchGeneration_ = 0;
    // Bumped whenever a fetch stores a result, so that a slower cache read does not replace it.
    std::uint64_t storeGeneration_ = 0;
};

}  // namespace zentor
