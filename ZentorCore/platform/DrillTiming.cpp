/*
 * Writes optional timing lines to standard error and decides whether an export keeps waiting for
 * revenue. log() asks enabled() first, then joins now() and line() into one text; the flag and the
 * clock's origin are function statics, set on first use and shared by all threads.
 */
#include "ZentorCore/platform/DrillTiming.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace zentor {

namespace DrillTiming {

bool enabledFor(const char* environmentValue) {
    return environmentValue != nullptr && std::strcmp(environmentValue, "1") == 0;
}

bool enabled() {
    static const bool value = enabledFor(std::getenv("ZENTOR_TIMING"));
    return value;
}

double now() {
    using Steady = std::chrono::steady_clock;
    // Set before the clock is read again below, so the first call gives about 0 and none gives a
    // negative time.
    static const Steady::time_point origin = Steady::now();
    return std::chrono::duration<double>(Steady::now() - origin).count();
}

std::string line(double seconds, const std::string& message) {
    return "[timing +" + padLeft(formatFixed(seconds, 2), 7) + "s] " + message + "\n";
}

void log(const std::function<std::string()>& message) {
    if (!enabled()) return;
    try {
        std::string text = line(now(), message());
        // One write per line so lines from parallel loads never interleave.
        ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
        (void)ignored;
    } catch (...) {
        // The timing log never fails its caller.
    }
}

}  // namespace DrillTiming

namespace ExportWait {

Decision decide(bool revenueLoading, double waited, double timeoutSeconds) {
    // The comparison is strict: with a timeout of 30, a wait of exactly 30 already exports.
    return revenueLoading && waited < timeoutSeconds ? Decision::wait : Decision::exportNow;
}

}  // namespace ExportWait

}  // namespace zentor
