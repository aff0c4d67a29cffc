#pragma once

#include "ZentorCore/api/ImpressionShare.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace zentor {

// The report period of a rank check.
enum class Period { weekly, daily };
// The ad slot whose impression share counts.
enum class Slot { first, all };

std::string rawValue(Period period);  // "Weekly", "Daily"
std::string rawValue(Slot slot);      // "First position", "All positions"
// Exact raw values only.
std::optional<Period> periodFromRawValue(std::string_view text);
std::optional<Slot> slotFromRawValue(std::string_view text);
const std::vector<Period>& allPeriods();
const std::vector<Slot>& allSlots();

ImpressionShareGranularity granularity(Period period);
ImpressionShareReportType reportType(Slot slot);

// What one rank-check load is for.
struct FetchKey {
    Period period = Period::weekly;
    std::int64_t days = 7;
    Slot slot = Slot::first;
    bool includePaused = false;

    friend bool operator==(const FetchKey&, const FetchKey&) = default;
    friend bool operator<(const FetchKey& a, const FetchKey& b) {
        return std::tie(a.period, a.days, a.slot, a.includePaused) <
               std::tie(b.period, b.days, b.slot, b.includePaused);
    }
};

}  // namespace zentor

template <>
struct std::hash<zentor::FetchKey> {
    std::size_t operator()(const zentor::FetchKey& key) const noexcept {
        // Fed in this order: period, days, slot, paused flag.
        std::size_t seed = 0;
        auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
        mix(std::hash<std::string>{}(zentor::rawValue(key.period)));
        mix(std::hash<std::int64_t>{}(key.days));
        mix(std::hash<std::string>{}(zentor::rawValue(key.slot)));
        mix(std::hash<bool>{}(key.includePaused));
        return seed;
    }
};
