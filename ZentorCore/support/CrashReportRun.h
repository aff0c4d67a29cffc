#pragma once

#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/support/SupportPayloads.h"
#include "ZentorCore/support/SupportSending.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace zentor {

// What one run of the crash-report sender starts from: the folder and the application's
// identity, the window start, and the bookkeeping of earlier runs.
struct CrashReportRunInput {
    std::filesystem::path folder;
    std::string bundleId;
    std::string processName;
    TimePoint since;
    std::set<std::string> handled;
    std::map<std::string, std::int64_t> attempts;  // per report name not yet dealt with
    SupportEnvelope envelope;
    std::string homePath;
    std::string userName;
};

// What the run leaves for the bookkeeping.
struct CrashReportRunOutcome {
    std::vector<std::string> handled;  // newly dealt with, in the order of the run
    std::map<std::string, std::int64_t> attempts;
    std::optional<TimePoint> lastSent;  // when the service last accepted a report

    friend bool operator==(const CrashReportRunOutcome&, const CrashReportRunOutcome&) = default;
};

namespace CrashReportRun {

inline constexpr std::size_t reportsPerRun = 3;
inline constexpr std::int64_t maxAttempts = 3;

// Sends the newest reports of this application, one at a time, scrubbed, with the scrubbed file
// name as the report's id: a report that cannot be read as UTF-8 is given up; one accepted or
// called a duplicate is dealt with; one that fails is tried again on a later run until its third
// try; a rate limit ends the run. Blocking; call it off the main thread. A stop ends a scrub or a
// send at once, and nothing is returned: what was sent by then counts for nothing.
std::optional<CrashReportRunOutcome> run(const CrashReportRunInput& input, const SupportSending& client,
                                         const Clock& clock, std::stop_token stop);

// The whole file as text; nothing when it cannot be read or is not valid UTF-8.
std::optional<std::string> readReportText(const std::filesystem::path& file);

}  // namespace CrashReportRun

}  // namespace zentor
