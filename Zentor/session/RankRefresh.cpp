#include "Zentor/session/RankRefresh.h"

#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/session/RankCheckService.h"
#include "Zentor/settings/model/AppSettings.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/FreedMemory.h"
#include "ZentorCore/rank/NewerWeekNote.h"
#include "ZentorCore/rank/RefreshRules.h"

#include <exception>
#include <utility>

namespace zentor {

// What the cache read brought: for a usable entry, the check rebuilt from it (off the main
// thread), when it was saved, and its trends.
namespace {

KeywordStatusIndexes indexesOf(const std::shared_ptr<const CheckResult>& result) {
    return KeywordStatusIndexes::of(std::shared_ptr<const std::vector<KeywordRankStatus>>(result, &result->statuses));
}

}  // namespace

struct RankRefresh::CacheRead {
    std::shared_ptr<const CheckResult> result;
    KeywordStatusIndexes indexes;
    TimePoint savedAt;
    bool usable = false;
    std::map<std::string, RankTrend> trends;
};

// A finished fetch: the result, or the error's sentence, or nothing for a cancellation.
struct RankRefresh::FetchOutcome {
    std::shared_ptr<const CheckResult> result;
    KeywordStatusIndexes indexes;
    std::optional<std::string> error;
};

RankRefresh::RankRefresh(std::string adamId, AdsAPIClient client, SessionDependencies dependencies,
                         std::function<FetchKey()> currentKey, QObject* parent)
    : QObject(parent),
      adamId_(std::move(adamId)),
      client_(std::move(client)),
      deps_(std::move(dependencies)),
      currentKey_(std::move(currentKey)),
      cache_(deps_.cacheDirectory) {
    trimTimer_ = new QTimer(this);
    trimTimer_->setSingleShot(true);
    trimTimer_->setInterval(0);
    connect(trimTimer_, &QTimer::timeout, this, [this] { letGoOfTrimOnPool(std::move(trimAfterRows_)); });
    noteTimer_ = new QTimer(this);
    noteTimer_->setSingleShot(true);
    noteTimer_->setTimerType(Qt::PreciseTimer);
    noteTimer_->setInterval(static_cast<int>(deps_.noteDuration.count()));
    connect(noteTimer_, &QTimer::timeout, this, [this] { setRefreshNote(std::nullopt); });
}

RankRefresh::~RankRefresh() {
    if (currentFetch_) currentFetch_->stop.request_stop();
    letGoOfTrimOnPool(std::move(trimAfterRows_));
}

RankRules RankRefresh::currentRules() const {
    const AppSettings settings = AppSettings::load(*deps_.defaults);
    return RankRules(settings.targetRank, settings.minPopularity, static_cast<double>(settings.lowSharePercent) / 100.0,
                     0);
}

RankCacheKey RankRefresh::rankCacheKey(const FetchKey& key) const { return rankCacheKey(key, currentRules()); }

RankCacheKey RankRefresh::rankCacheKey(const FetchKey& key, const RankRules& rules) const {
    RankCacheKey cacheKey;
    cacheKey.adAccountId = client_.adAccountId();
    cacheKey.adamId = adamId_;
    cacheKey.granularity = granularity(key.period);
    cacheKey.days = key.days;
    cacheKey.slot = reportType(key.slot);
    cacheKey.includePaused = key.includePaused;
    cacheKey.rules = rules;
    return cacheKey;
}

std::stop_source RankRefresh::refresh(bool force, bool fetch, bool checkStale, bool silent, Done done) {
    if (!done) done = [] {};
    // Taken once: a change of period, slot or settings while this refresh runs does not
    // reach it.
    auto load = std::make_shared<RankLoad>(RankLoad{currentKey_(), currentRules(), {}});
    std::stop_source handle = load->stop;

    if (force) {
        std::optional<PreviousResult> previous;
        if (!silent) {
            if (servesKey(load->key)) previous = result_;
            clearNote();
        }
        fetchFromApple(load, std::move(previous), silent, std::move(done));
        return handle;
    }
    if (servesKey(load->key)) {
        if (checkStale) {
            autoRefreshIfStale(deps_.clock(), std::move(done));
        } else {
            done();
        }
        return handle;
    }
    readRankCache(load, [this, load, fetch, checkStale, silent, done](bool usable) {
        if (usable) {
            if (checkStale) {
                autoRefreshIfStale(deps_.clock(), done);
            } else {
                done();
            }
            return;
        }
        if (!fetch || load->stop.stop_requested()) {
            // Whatever was shown before stays.
            done();
            return;
        }
        if (!silent) clearNote();
        fetchFromApple(load, std::nullopt, silent, done);
    });
    return handle;
}

void RankRefresh::loadCachedRank(const FetchKey& key, std::function<void(bool usable)> done) {
    readRankCache(std::make_shared<RankLoad>(RankLoad{key, currentRules(), {}}), std::move(done));
}

void RankRefresh::readRankCache(const std::shared_ptr<RankLoad>& load, std::function<void(bool usable)> done) {
    const RankCacheKey cacheKey = rankCacheKey(load->key, load->rules);
    const TimePoint now = deps_.clock();
    const std::uint64_t storesBefore = storeGeneration_;
    runThenApplyOnMainThread(
        deps_.pool, this,
        [cache = cache_, cacheKey, now, includePaused = load->key.includePaused,
         history = RankHistoryStore(deps_.rankHistoryDirectory), appId = adamId_] {
            CacheRead read;
            std::optional<RankCacheEntry> entry = cache.load(cacheKey, now);
            // An entry fetched with paused campaigns but without their ids cannot be scoped.
            read.usable = entry && RankScope::cacheUsable(includePaused, entry->pausedCampaignIds);
            if (!read.usable) return read;
            read.trends = history.trends(appId, entry->statuses, Days::string(now));
            read.savedAt = entry->savedAt;
            read.result = std::make_shared<const CheckResult>(entry->result());
            read.indexes = indexesOf(read.result);
            return read;
        },
        [this, load, storesBefore, done = std::move(done)](CacheRead read) {
            if (!read.usable) {
                done(false);
                return;
            }
            // A cancelled refresh applies nothing; a fetch that stored meanwhile is newer.
            if (!load->stop.stop_requested() && storesBefore == storeGeneration_) {
                setIndexedResult(std::move(read.result), std::move(read.indexes));
                setResultKey(load->key);
                setFetchedAt(read.savedAt);
                setFromCache(true);
                setError(std::nullopt);
                setTrends(std::move(read.trends));
                emit resultShown();
                std::shared_ptr<const void> trim = returnFreedMemoryOnceAllLetGo();
                releaseRetired(trim);
                giveMemoryBackAfterRows(std::move(trim));
            }
            done(true);
        });
}

void RankRefresh::fetchFromApple(const std::shared_ptr<RankLoad>& load, std::optional<PreviousResult> previous,
                                 bool silent, Done done) {
    // Only the newest fetch stores anything; the one it replaces is cancelled.
    if (currentFetch_) currentFetch_->stop.request_stop();
    currentFetch_ = load;
    const std::uint64_t generation = ++fetchGeneration_;

    setLoading(true);
    setError(std::nullopt);
    setProgress(CheckProgress{0, 1, "Starting"});

    CheckRequest request;
    request.adamId = adamId_;
    request.granularity = granularity(load->key.period);
    request.days = static_cast<int>(load->key.days);
    request.slot = reportType(load->key.slot);
    request.rules = load->rules;
    request.today = deps_.clock();
    request.includePaused = load->key.includePaused;

    QPointer<RankRefresh> self(this);
    CheckProgressHandler progress = [self, generation](const CheckProgress& report) {
        postToMainThread(self, [self, generation, report] {
            // Progress of a fetch that has ended or been replaced is dropped.
            if (self->fetchGeneration_ != generation || !self->loading_) return;
            self->setProgress(report);
        });
    };

    runThenApplyOnMainThread(
        deps_.pool, this,
        [service = deps_.service, client = client_, request, progress, stop = load->stop.get_token()] {
            FetchOutcome outcome;
            try {
                outcome.result = std::make_shared<const CheckResult>(service->check(client, request, progress, stop));
                outcome.indexes = indexesOf(outcome.result);
            } catch (const CancelledError&) {
                // No sentence: nobody is told about a cancellation.
            } catch (const std::exception& error) {
                outcome.error = error.what();
            }
            return outcome;
        },
        [this, load, generation, previous = std::move(previous), silent,
         done = std::move(done)](FetchOutcome outcome) mutable {
            if (generation != fetchGeneration_) {
                // Replaced by a newer fetch, which owns `loading` now.
                done();
                return;
            }
            currentFetch_.reset();
            if (outcome.result && !load->stop.stop_requested()) {
                storeCheck(*load, std::move(outcome.result), std::move(outcome.indexes), std::move(previous));
            } else if (outcome.error && !load->stop.stop_requested() && !silent) {
                setError(std::move(outcome.error));
            }
            setLoading(false);
            setProgress(std::nullopt);
            done();
        });
}

void RankRefresh::storeCheck(const RankLoad& load, std::shared_ptr<const CheckResult> shared,
                             KeywordStatusIndexes indexes, std::optional<PreviousResult> previous) {
    const TimePoint now = deps_.clock();
    const std::string today = Days::string(now);
    ++storeGeneration_;
    const CheckResult& result = *shared;

    setIndexedResult(shared, std::move(indexes));
    setResultKey(load.key);
    emit checkStored();
    setFetchedAt(now);
    setFromCache(false);

    // The cache write and the snapshot make temporaries several times the result's size, and
    // the replaced result is freed: the heap is trimmed once all of them have freed.
    std::shared_ptr<const void> trim = returnFreedMemoryOnceAllLetGo();

    // The cache file bears the key and rules this load started with. Nobody waits for it; a
    // failed write is ignored. The file is made on the worker from the shared result itself.
    startOnPool(deps_.pool,
                [cache = cache_, cacheKey = rankCacheKey(load.key, load.rules), now, shared, trim]() mutable {
                    try {
                        cache.save(now, *shared, cacheKey);
                    } catch (const std::exception&) {}
                    trim.reset();
                });

    // Trends against the last snapshot before today, read before today's snapshot is written.
    const std::uint64_t stores = storeGeneration_;
    runThenApplyOnMainThread(
        deps_.pool, this,
        [history = RankHistoryStore(deps_.rankHistoryDirectory), appId = adamId_, shared, today, trim]() mutable {
            auto trends = history.trends(appId, shared->statuses, today);
            try {
                history.save(RankSnapshot(appId, today, shared->statuses));
            } catch (const std::exception&) {}
            trim.reset();
            return trends;
        },
        [this, stores](std::map<std::string, RankTrend> trends) {
            if (stores == storeGeneration_) setTrends(std::move(trends));
        });

    emit resultShown();

    if (previous) {
        const CheckResult& before = **previous;
        if (before.range != result.range) {
            bool verdictsMoved = before.statuses.size() != result.statuses.size();
            for (std::size_t i = 0; !verdictsMoved && i < result.statuses.size(); ++i) {
                verdictsMoved = before.statuses[i].verdict != result.statuses[i].verdict;
            }
            showNote(newerWeekNote(result.range.startString(), result.range.endString(), verdictsMoved));
        } else {
            showNote(RefreshConfirmation::text(before.statuses != result.statuses));
        }
        retired_.push_back(std::move(*previous));
    }
    releaseRetired(trim);
    giveMemoryBackAfterRows(std::move(trim));
}

void RankRefresh::releaseRetired(std::shared_ptr<const void> trim) {
    if (retired_.empty()) return;
    startOnPool(deps_.pool, [retired = std::exchange(retired_, {}), trim = std::move(trim)]() mutable {
        retired.clear();
        trim.reset();
    });
}

void RankRefresh::letGoOfTrimOnPool(std::shared_ptr<const void> trim) {
    if (trim) startOnPool(deps_.pool, [trim = std::move(trim)]() mutable { trim.reset(); });
}

void RankRefresh::giveMemoryBackAfterRows(std::shared_ptr<const void> trim) {
    // The screens rebuild their rows from the new result on zero-interval timers started while
    // it was set. Zero-interval timers fire in the order they were started, so this one runs
    // after them, when the rows and the result they replace are freed. (A zero-delay single
    // shot would be a posted call, delivered before any timer: the trim would run while the
    // rows are still being built.) Freed heap stays resident until trimmed, and trimming a
    // large heap takes a moment: a worker does it.
    letGoOfTrimOnPool(std::exchange(trimAfterRows_, std::move(trim)));
    trimTimer_->start();
}

void RankRefresh::autoRefreshIfStale(TimePoint now, Done done) {
    if (!done) done = [] {};
    const FetchKey key = currentKey_();
    const bool stale = servesKey(key) && fetchedAt_ && !loading_ && now - *fetchedAt_ > RefreshPolicy::rankMaxAge;
    auto last = lastAuto_.find(key);
    const bool due = last == lastAuto_.end() || now - last->second >= RefreshPolicy::rankMaxAge;
    if (!stale || !due) {
        done();
        return;
    }
    // Remembered before the attempt, so a failing one is not retried for a day.
    lastAuto_[key] = now;
    refresh(true, true, false, true, std::move(done));
}

void RankRefresh::showNote(const std::string& text) {
    noteTimer_->stop();
    setRefreshNote(text);
    noteTimer_->start();
}

void RankRefresh::clearNote() {
    noteTimer_->stop();
    setRefreshNote(std::nullopt);
}

void RankRefresh::setResult(std::shared_ptr<const CheckResult> result) {
    setIndexedResult(std::move(result), {});
    releaseRetired();
}

void RankRefresh::setIndexedResult(std::shared_ptr<const CheckResult> result, KeywordStatusIndexes indexes) {
    const auto retire = [this](auto& held) {
        if (held) retired_.emplace_back(std::move(held));
    };
    if (std::shared_ptr<const void> held = indexes_.release()) retired_.emplace_back(std::move(held));
    retire(result_);
    result_ = std::move(result);
    indexes_ = std::move(indexes);
    emit resultChanged();
}

void RankRefresh::setResult(std::optional<CheckResult> result) {
    setResult(result ? std::make_shared<const CheckResult>(std::move(*result)) : nullptr);
}

const std::vector<KeywordRankStatus>& RankRefresh::statuses() const {
    static const std::vector<KeywordRankStatus> none;
    return result_ ? result_->statuses : none;
}

void RankRefresh::setResultKey(std::optional<FetchKey> key) {
    if (assignIfChanged(resultKey_, key)) emit resultKeyChanged();
}

void RankRefresh::setFetchedAt(std::optional<TimePoint> at) {
    if (assignIfChanged(fetchedAt_, at)) emit fetchedAtChanged();
}

void RankRefresh::setFromCache(bool on) { fromCache_ = on; }

void RankRefresh::setTrends(std::map<std::string, RankTrend> trends) {
    if (assignIfChanged(trends_, std::move(trends))) emit trendsChanged();
}

void RankRefresh::setLoading(bool on) {
    if (assignIfChanged(loading_, on)) emit loadingChanged();
}

void RankRefresh::setProgress(std::optional<CheckProgress> progress) {
    if (assignIfChanged(progress_, std::move(progress))) emit progressChanged();
}

void RankRefresh::setError(std::optional<std::string> error) {
    if (assignIfChanged(error_, std::move(error))) emit errorChanged();
}

void RankRefresh::setRefreshNote(std::optional<std::string> note) {
    if (assignIfChanged(refreshNote_, std::move(note))) emit refreshNoteChanged();
}

}  // namespace zentor
