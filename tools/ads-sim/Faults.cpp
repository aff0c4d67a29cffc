#include "tools/ads-sim/Faults.h"

#include "ZentorCore/platform/NumberText.h"

namespace zentor::sim {

std::string_view faultName(FaultKind kind) {
    switch (kind) {
        case FaultKind::none: return "none";
        case FaultKind::latency: return "latency";
        case FaultKind::tooMany: return "429";
        case FaultKind::serverError: return "5xx";
        case FaultKind::drop: return "drop";
        case FaultKind::malformed: return "malformed";
        case FaultKind::revoke: return "revoke";
    }
    return "none";
}

std::optional<std::pair<std::int64_t, ScheduledFault>> parseScheduledFault(std::string_view text) {
    auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto number = parseInt(text.substr(0, colon));
    if (!number || *number < 1) return std::nullopt;
    std::string_view kindText = text.substr(colon + 1);
    std::optional<std::int64_t> value;
    if (auto equals = kindText.find('='); equals != std::string_view::npos) {
        value = parseInt(kindText.substr(equals + 1));
        if (!value) return std::nullopt;
        kindText = kindText.substr(0, equals);
    }
    ScheduledFault fault;
    if (kindText == "latency") {
        if (!value || *value < 0 || *value > 60000) return std::nullopt;
        fault = {FaultKind::latency, static_cast<int>(*value)};
    } else if (kindText == "5xx") {
        if (value && (*value < 500 || *value > 599)) return std::nullopt;
        fault = {FaultKind::serverError, static_cast<int>(value.value_or(500))};
    } else if (value) {
        return std::nullopt;  // only latency and 5xx take a value
    } else if (kindText == "429") {
        fault = {FaultKind::tooMany, 0};
    } else if (kindText == "drop") {
        fault = {FaultKind::drop, 0};
    } else if (kindText == "malformed") {
        fault = {FaultKind::malformed, 0};
    } else if (kindText == "revoke") {
        fault = {FaultKind::revoke, 0};
    } else {
        return std::nullopt;
    }
    return std::pair{*number, fault};
}

double FaultPlan::draw(std::int64_t requestNumber, std::uint64_t salt) const {
    std::uint64_t x = seed_ ^ (static_cast<std::uint64_t>(requestNumber) * 0x9E3779B97F4A7C15ULL) ^ (salt << 56);
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return static_cast<double>(x >> 11) / 9007199254740992.0;  // 2^53
}

ScheduledFault FaultPlan::decide(std::int64_t requestNumber, bool apiPath) const {
    if (auto it = options_.scheduled.find(requestNumber); it != options_.scheduled.end()) return it->second;
    if (options_.revokeTokenAfter > 0 && requestNumber == options_.revokeTokenAfter + 1) return {FaultKind::revoke, 0};
    if (!apiPath) return {};
    if (options_.rate429 > 0 && draw(requestNumber, 1) < options_.rate429) return {FaultKind::tooMany, 0};
    if (options_.rate5xx > 0 && draw(requestNumber, 2) < options_.rate5xx) {
        static constexpr int statuses[] = {500, 502, 503};
        return {FaultKind::serverError, statuses[static_cast<int>(draw(requestNumber, 3) * 3) % 3]};
    }
    if (options_.dropRate > 0 && draw(requestNumber, 4) < options_.dropRate) return {FaultKind::drop, 0};
    if (options_.malformedRate > 0 && draw(requestNumber, 5) < options_.malformedRate) return {FaultKind::malformed, 0};
    return {};
}

}  // namespace zentor::sim
