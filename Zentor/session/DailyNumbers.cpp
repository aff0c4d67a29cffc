#include "Zentor/session/DailyNumbers.h"

#include <QThreadPool>

#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/session/RankCheckService.h"
#include "ZentorCore/platform/Error.h"

#include <exception>
#include <utility>

namespace zentor {

// What reading the daily cache brought.
struct DailyNumbers::CacheRead {
    std::optional<DailyShareCacheEntry> entry;
};

// A finished daily fetch: the rows with the time they arrived, or the error's sentence, or
// neither for a cancellation.
struct DailyNumbers::FetchOutcome {
    std::optional<std::vector<ImpressionShareRow>> rows;
    TimePoint arrivedAt;
    std::optional<std::string> error;
};

DailyNumbers::DailyNumbers(std::string adamId, AdsAPIClient client, SessionDependencies dependencies, QObject* parent)
    : QObject(parent),
      adamId_(std::move(adamId)),
      client_(std::move(client)),
      deps_(std::move(dependencies)),
      cache_(deps_.cacheDirectory) {}

DailyNumbers::~DailyNumbers() { stop_.request_stop(); }

DailyShareCacheKey DailyNumbers::currentKey(Slot slot) const {
    return DailyShareCacheKey(client_.adAccountId(), adamId_, reportType(slot),
                              DailyShare::thisWeekRange(deps_.clock()));
}

void DailyNumbers::setLoading(bool on) {
    if (assignIfChanged(loading_, on)) emit loadingChanged();
}

void DailyNumbers::setError(std::optional<std::string> error) {
    if (assignIfChanged(error_, std::move(error))) emit errorChanged();
}

void DailyNumbers::show(DailyShareIndex index, std::optional<DailyShareCacheKey> key,
                        std::optional<TimePoint> savedAt) {
    index_ = std::make_shared<const DailyShareIndex>(std::move(index));
    emit indexChanged();
    if (assignIfChanged(key_, std::move(key))) emit keyChanged();
    savedAt_ = savedAt;
}

void DailyNumbers::load(Slot slot, bool force, Done done) {
    if (!done) done = [] {};
    if (loading_) {
        done();
        return;
    }
    // The week and the slot are taken once, here; the whole load works with this key.
    const DayRange range = DailyShare::thisWeekRange(deps_.clock());
    const DailyShareCacheKey key(client_.adAccountId(), adamId_, reportType(slot), range);
    if (key_ == key) {
        decide(key, range, force, std::move(done));
        return;
    }
    runThenApplyOnMainThread(
        deps_.pool, this, [cache = cache_, key, now = deps_.clock()] { return CacheRead{cache.load(key, now)}; },
        [this, key, range, force, done = std::move(done)](CacheRead read) {
            if (loading_) {
                // A fetch started meanwhile; it brings the numbers.
                done();
                return;
            }
            if (read.entry) {
                show(DailyShareIndex(read.entry->rows), key, read.entry->savedAt);
            } else {
                // Numbers of an earlier key are dropped, not kept on screen.
                if (!(*index_ == DailyShareIndex())) {
                    index_ = std::make_shared<const DailyShareIndex>();
                    emit indexChanged();
                }
                if (assignIfChanged(key_, std::optional<DailyShareCacheKey>())) emit keyChanged();
                savedAt_.reset();
            }
            decide(key, range, force, done);
        });
}

void DailyNumbers::decide(const DailyShareCacheKey& key, const DayRange& range, bool force, Done done) {
    const TimePoint now = deps_.clock();
    if (key_ != key || !savedAt_ || force) {
        fetch(key, range, false, std::move(done));
        return;
    }
    const std::string autoKey = key.fileName();
    auto last = lastAuto_.find(autoKey);
    const bool stale = now - *savedAt_ > DailyShare::maxAge;
    const bool due = last == lastAuto_.end() || now - last->second >= DailyShare::maxAge;
    if (!loading_ && stale && due) {
        // Remembered before the attempt, so a failing one is not retried for 6 hours.
        lastAuto_[autoKey] = now;
        fetch(key, range, true, std::move(done));
        return;
    }
    done();
}

void DailyNumbers::fetch(const DailyShareCacheKey& key, const DayRange& range, bool automatic, Done done) {
    if (!done) done = [] {};
    if (loading_) {
        done();
        return;
    }
    setLoading(true);
    if (!automatic) setError(std::nullopt);
    stop_ = std::stop_source();
    runThenApplyOnMainThread(
        deps_.pool, this,
        [service = deps_.service, client = client_, key, range, clock = deps_.clock, stop = stop_.get_token()] {
            FetchOutcome outcome;
            try {
                // The slot of the key this load started with, not the session's slot now.
                outcome.rows = service->dailyReport(client, key.adamId, range, key.slot, stop);
                outcome.arrivedAt = clock();
            } catch (const CancelledError&) {
            } catch (const std::exception& error) {
                outcome.error = error.what();
            }
            return outcome;
        },
        [this, key, automatic, done = std::move(done)](FetchOutcome outcome) {
            if (outcome.rows) {
                show(DailyShareIndex(*outcome.rows), key, outcome.arrivedAt);
                setError(std::nullopt);
                startOnPool(deps_.pool, [cache = cache_, key,
                                         entry = DailyShareCacheEntry{outcome.arrivedAt, std::move(*outcome.rows)}] {
                    try {
                        cache.save(entry, key);
                    } catch (const std::exception&) {
                        // The numbers stay in memory; the next fetch writes again.
                    }
                });
            } else if (outcome.error && !automatic) {
                setError("Daily numbers could not be loaded: " + *outcome.error);
            }
            setLoading(false);
            done();
        });
}

}  // namespace zentor
