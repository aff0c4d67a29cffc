#pragma once

#include "ZentorCore/platform/Sleeper.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

namespace zentor {

// A sliding-window counter for RevenueCat's chart requests: at most `limit` requests start
// within any `window` seconds. A caller reserves the next free slot under the lock and then
// waits for it outside the lock, so callers arriving meanwhile queue behind it.
class RevenueCatRateLimiter {
public:
    // Seconds; only differences between readings matter.
    using SecondsClock = std::function<double()>;

    // A limit below 1 counts as 1.
    RevenueCatRateLimiter(int limit, double window, SecondsClock clock);

    int limit() const { return limit_; }
    double window() const { return window_; }

    // Reserves the next slot, waits for it through `sleeper` and returns the reserved time
    // minus the time of the call (0 when the slot was free at once). A cancelled wait keeps
    // its slot reserved.
    double acquire(const Sleeper& sleeper, std::stop_token stop = {});

    // The process-wide limiter for `key` (25 requests a minute on the monotonic clock),
    // created on first use and kept for the life of the process.
    static std::shared_ptr<RevenueCatRateLimiter> shared(const std::string& key);

    // Seconds on the monotonic clock, which wall-clock changes do not move.
    static double uptime();

private:
    const int limit_;
    const double window_;
    const SecondsClock clock_;
    std::mutex mutex_;
    std::deque<double> slots_;  // granted start times, in the order granted
};

}  // namespace zentor
