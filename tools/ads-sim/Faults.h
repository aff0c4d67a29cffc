#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zentor::sim {

// What can go wrong with one answer on purpose.
enum class FaultKind {
    none,
    latency,      // the answer comes late
    tooMany,      // 429 with "retry-after"
    serverError,  // a 5xx answer
    drop,         // the connection closes half-way through the body
    malformed,    // 200 whose body is cut short (not JSON)
    revoke,       // every token handed out so far stops working; this request gets 401
};

std::string_view faultName(FaultKind kind);  // "latency", "429", "5xx", "drop", "malformed", "revoke"

// A fault on one numbered request, with its value where the kind takes one (milliseconds
// for latency, the status for 5xx).
struct ScheduledFault {
    FaultKind kind = FaultKind::none;
    int value = 0;
};

// "N:kind" or "N:kind=value": kind is latency (value ms), 429, 5xx (value: the status,
// 500 by default), drop, malformed or revoke. Nothing when the text is not of that form.
std::optional<std::pair<std::int64_t, ScheduledFault>> parseScheduledFault(std::string_view text);

struct FaultOptions {
    int latencyMs = 0;  // added to every API answer
    double rate429 = 0;
    int retryAfterSeconds = 1;
    double rate5xx = 0;
    double dropRate = 0;
    double malformedRate = 0;
    std::int64_t revokeTokenAfter = 0;                 // 0: never; N: request N + 1 finds every token revoked
    std::map<std::int64_t, ScheduledFault> scheduled;  // by request number, counted from 1
};

// Decides the fault of each request. Requests are numbered from 1 in the order they arrive;
// the random rates apply only to the Apple Ads API paths and are drawn from the seed and the
// request number, so a run that sends the same requests in the same order meets the same
// faults. Scheduled faults apply to whatever request has that number.
class FaultPlan {
public:
    FaultPlan(FaultOptions options, std::uint64_t seed) : options_(std::move(options)), seed_(seed) {}

    ScheduledFault decide(std::int64_t requestNumber, bool apiPath) const;
    const FaultOptions& options() const { return options_; }

private:
    double draw(std::int64_t requestNumber, std::uint64_t salt) const;  // in [0, 1)
    FaultOptions options_;
    std::uint64_t seed_;
};

}  // namespace zentor::sim
