/*
 * Spaces calls out by giving each a start time worked out from the times already granted, with one
 * limiter per key in a process-wide registry.
 */
#include "ZentorCore/revenuecat/RevenueCatRateLimiter.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace zentor {

RevenueCatRateLimiter::RevenueCatRateLimiter(int limit, double window, SecondsClock clock)
    : limit_(std::max(limit, 1)), window_(window), clock_(std::move(clock)) {}

double RevenueCatRateLimiter::acquire(const Sleeper& sleeper, std::stop_token stop) {
    double now = 0;
    double slot = 0;
    {
        std::lock_guard lock(mutex_);
        now = clock_();
        while (!slots_.empty() && slots_.front() <= now - window_) slots_.pop_front();
        const auto count = slots_.size();
        const auto limit = static_cast<std::size_t>(limit_);
        // With 25 slots granted at 0 and a window of 60, a call at 10 takes slots_[0] + 60 = 60
        // and waits 50. The maximum keeps slots_ ascending, which the pruning from the front
        // relies on.
        slot = count < limit ? now : std::max(slots_.back(), slots_[count - limit] + window_);
        slots_.push_back(slot);
    }
    const double wait = slot - now;
    if (wait > 0) sleeper(wait, stop);
    return std::max(0.0, wait);
}

std::shared_ptr<RevenueCatRateLimiter> RevenueCatRateLimiter::shared(const std::string& key) {
    static std::mutex registryMutex;
    static std::map<std::string, std::shared_ptr<RevenueCatRateLimiter>> registry;
    std::lock_guard lock(registryMutex);
    // A new key yields an empty pointer; the reference lets the next line fill the map's own
    // entry.
    auto& limiter = registry[key];
    if (!limiter) limiter = std::make_shared<RevenueCatRateLimiter>(25, 60.0, &RevenueCatRateLimiter::uptime);
    return limiter;
}

double RevenueCatRateLimiter::uptime() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace zentor
