#pragma once

#include <chrono>
#include <functional>
#include <mutex>

namespace zentor {

using TimePoint = std::chrono::system_clock::time_point;

// The wall clock as a function, so callers can be given a fixed or stepping time in tests.
using Clock = std::function<TimePoint()>;

Clock systemClock();

// A settable clock for tests; safe to read from any thread.
class ManualClock {
public:
    explicit ManualClock(TimePoint start) : now_(start) {}
    TimePoint now() const {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void set(TimePoint value) {
        std::lock_guard lock(mutex_);
        now_ = value;
    }
    void advance(std::chrono::system_clock::duration by) {
        std::lock_guard lock(mutex_);
        now_ += by;
    }
    // A Clock that reads this object; the object must outlive it.
    Clock clock() {
        return [this] { return now(); };
    }

private:
    mutable std::mutex mutex_;
    TimePoint now_;
};

}  // namespace zentor
