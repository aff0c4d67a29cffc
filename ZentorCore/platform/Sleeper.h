#pragma once

#include <functional>
#include <mutex>
#include <stop_token>
#include <vector>

namespace zentor {

// Waits the given number of seconds; 0 or less returns at once. A stop request wakes it
// and it throws CancelledError. Every retry and rate-limit pause goes through one of these
// so tests can record the waits instead of sleeping.
using Sleeper = std::function<void(double seconds, std::stop_token stop)>;

// Really waits, waking early on a stop request.
Sleeper liveSleeper();

// Records every wait and returns at once (still honouring a stop request that is already set).
class RecordingSleeper {
public:
    std::vector<double> waits() const {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    Sleeper sleeper();

private:
    mutable std::mutex mutex_;
    std::vector<double> waits_;
};

}  // namespace zentor
