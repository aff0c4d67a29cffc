#pragma once

#include "ZentorCore/platform/NumberText.h"

#include <functional>
#include <string>

namespace zentor {

// An opt-in timing log on standard error for measuring loads: on only when the environment
// variable ZENTOR_TIMING is exactly "1" (read once per process).
namespace DrillTiming {

bool enabled();

// Seconds since the timing clock was first read in this process (monotonic).
double now();

// Writes "[timing +   1.23s] <message>\n" in one write when timing is on. The message is
// built only then.
void log(const std::function<std::string()>& message);

// The line log() writes, for a given time and message.
std::string line(double seconds, const std::string& message);

// Runs `operation`; when timing is on, logs "<label>: <seconds>s" after it succeeds or fails.
template <typename Operation>
auto measure(const std::string& label, Operation operation) -> decltype(operation()) {
    if (!enabled()) return operation();
    double start = now();
    auto report = [&] { log([&] { return label + ": " + formatFixed(now() - start, 2) + "s"; }); };
    try {
        if constexpr (std::is_void_v<decltype(operation())>) {
            operation();
            report();
        } else {
            auto result = operation();
            report();
            return result;
        }
    } catch (...) {
        report();
        throw;
    }
}

// Reads the enabled flag from an environment value; separated out so the rule can be tested.
bool enabledFor(const char* environmentValue);

}  // namespace DrillTiming

// How long an export of the drill tables waits for revenue numbers still loading.
namespace ExportWait {

inline constexpr double timeout = 30;

enum class Decision { exportNow, wait };

Decision decide(bool revenueLoading, double waited, double timeoutSeconds = timeout);

}  // namespace ExportWait

}  // namespace zentor
