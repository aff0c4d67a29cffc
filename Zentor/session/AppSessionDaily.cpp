#include "Zentor/session/AppSession.h"

#include <exception>

#include "Zentor/session/AppSessionWork.h"
#include "Zentor/foundation/AssignIfChanged.h"
#include "ZentorCore/platform/Error.h"

namespace zentor {

// What reading the daily cache brought.
struct AppSession::DailyRead {
    std::optional<DailyShareCacheEntry> entry;
};

// A finished daily fetch: the rows with the time they arrived, or the error's sentence, or
// neither for a cancellation.
struct AppSession::DailyOutcome {
    std::optional<std::vector<ImpressionShareRow>> rows;
    TimePoint arrivedAt;
    std::optional<std::string> error;
};

DailyShareCacheKey AppSession::currentDailyKey() const {
    return DailyShareCacheKey(client_.adAccountId(), key_.adamId, reportType(slot_),
                              DailyShare::thisWeekRange(deps_.clock()));
}

void AppSession::setDailyLoading(bool on) {
    if (assignIfChanged(dailyLoading_, on)) emit dailyLoadingChanged();
}

void AppSession::setDailyError(std::optional<std::string> error) {
    if (assignIfChanged(dailyError_, std::move(error))) emit dailyErrorChanged();
}

void AppSession::loadDaily(bool force, Done done) {
    if (!done) done = [] {};
    if (dailyLoading_) {
        done();
        return;
    }
    // The week and the slot are taken once, here; the whole load works with this key.
    const DayRange range = DailyShare::thisWeekRange(deps_.clock());
    const DailyShareCacheKey key(client_.adAccountId(), key_.adamId, reportType(slot_), range);
    if (dailyKey_ == key) {
        decideDaily(key, range, force, std::move(done));
        return;
    }
    runInBackground([cache = dailyCache_, key, now = deps_.clock()] { return DailyRead{cache.load(key, now)}; },
                    [this, key, range, force, done = std::move(done)](DailyRead read) {
                        if (dailyLoading_) {
                            // A fetch started meanwhile; it brings the numbers.
                            done();
                            return;
                        }
                        if (read.entry) {
                            dailyIndex_ = DailyShareIndex(read.entry->rows);
                            emit dailyIndexChanged();
                            if (assignIfChanged(dailyKey_, std::optional(key))) emit dailyKeyChanged();
                            dailySavedAt_ = read.entry->savedAt;
                        } else {
                            // Numbers of an earlier key are dropped, not kept on screen.
                            if (assignIfChanged(dailyIndex_, DailyShareIndex())) emit dailyIndexChanged();
                            if (assignIfChanged(dailyKey_, std::optional<DailyShareCacheKey>())) emit dailyKeyChanged();
                            dailySavedAt_.reset();
                        }
                        decideDaily(key, range, force, done);
                    });
}

void AppSession::decideDaily(const DailyShareCacheKey& key, const DayRange& range, bool force, Done done) {
    const TimePoint now = deps_.clock();
    if (dailyKey_ != key || !dailySavedAt_ || force) {
        fetchDaily(key, range, false, std::move(done));
        return;
    }
    const std::string autoKey = key.fileName();
    auto last = dailyAuto_.find(autoKey);
    const bool stale = now - *dailySavedAt_ > DailyShare::maxAge;
    const bool due = last == dailyAuto_.end() || now - last->second >= DailyShare::maxAge;
    if (!dailyLoading_ && stale && due) {
        // Remembered before the attempt, so a failing one is not retried for 6 hours.
        dailyAuto_[autoKey] = now;
        fetchDaily(key, range, true, std::move(done));
        return;
    }
    done();
}

void AppSession::fetchDaily(const DailyShareCacheKey& key, const DayRange& range, bool automatic, Done done) {
    if (!done) done = [] {};
    if (dailyLoading_) {
        done();
        return;
    }
    setDailyLoading(true);
    if (!automatic) setDailyError(std::nullopt);
    dailyStop_ = std::stop_source();
    runInBackground(
        [service = deps_.service, client = client_, key, range, clock = deps_.clock, stop = dailyStop_.get_token()] {
            DailyOutcome outcome;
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
        [this, key, automatic, done = std::move(done)](DailyOutcome outcome) {
            if (outcome.rows) {
                dailyIndex_ = DailyShareIndex(*outcome.rows);
                emit dailyIndexChanged();
                if (assignIfChanged(dailyKey_, std::optional(key))) emit dailyKeyChanged();
                dailySavedAt_ = outcome.arrivedAt;
                setDailyError(std::nullopt);
                deps_.pool->start([cache = dailyCache_, key,
                                   entry = DailyShareCacheEntry{outcome.arrivedAt, std::move(*outcome.rows)}] {
                    try {
                        cache.save(entry, key);
                    } catch (const std::exception&) {
                        // The numbers stay in memory; the next fetch writes again.
                    }
                });
            } else if (outcome.error && !automatic) {
                setDailyError("Daily numbers could not be loaded: " + *outcome.error);
            }
            setDailyLoading(false);
            done();
        });
}

}  // namespace zentor
