#include "ZentorCore/platform/Sleeper.h"

#include "ZentorCore/platform/Error.h"

#include <chrono>
#include <condition_variable>

namespace zentor {

Sleeper liveSleeper() {
    return [](double seconds, std::stop_token stop) {
        if (stop.stop_requested()) throw CancelledError();
        if (!(seconds > 0)) return;
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // A server's retry-after is not capped. Past about a century the deadline would not
        // fit the clock's 64-bit count (the conversion is undefined and in practice lands in
        // the past, so the wait ended at once); such a wait only ends on a stop request.
        if (seconds > 3.0e9) {
            wake.wait(lock, stop, [] { return false; });
            throw CancelledError();
        }
        auto until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                            std::chrono::duration<double>(seconds));
        wake.wait_until(lock, stop, until, [] { return false; });
        if (stop.stop_requested()) throw CancelledError();
    };
}

Sleeper RecordingSleeper::sleeper() {
    return [this](double seconds, std::stop_token stop) {
        if (stop.stop_requested()) throw CancelledError();
        std::lock_guard lock(mutex_);
        waits_.push_back(seconds);
    };
}

}  // namespace zentor
