#pragma once

// Two sides of a comparison timed in turn, A B A B ..., over several rounds, so that a change
// in the shared machine's speed reaches both sides alike. The ratio is taken round by round
// and quoted as its median with its spread (the lowest and highest round): one timing of each
// side, or a first cold run against warm ones, says little on these machines.

#include "ZentorCore/platform/NumberText.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// "1.10 (spread 1.05 to 1.20 over 5 rounds)": the median of per-round figures and their range,
// each followed by `unit` (" s", " ms") when given.
inline std::string medianWithSpread(const std::vector<double>& values, int places = 2, const std::string& unit = "") {
    if (values.empty()) return "n/a";
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    return zentor::formatFixed(median(values), places) + unit + " (spread " + zentor::formatFixed(*lowest, places) +
           " to " + zentor::formatFixed(*highest, places) + unit + " over " +
           zentor::formatInt(static_cast<std::int64_t>(values.size())) + " rounds)";
}

template <typename Work>
double secondsOf(Work&& work) {
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// The seconds of each round of both sides.
struct SideBySide {
    std::vector<double> first;
    std::vector<double> second;

    double firstMedian() const { return median(first); }
    double secondMedian() const { return median(second); }

    // first / second, round by round.
    std::vector<double> ratios() const {
        std::vector<double> out;
        for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) out.push_back(first[i] / second[i]);
        return out;
    }
    double medianRatio() const { return median(ratios()); }
    std::string ratioText(int places = 2) const { return medianWithSpread(ratios(), places); }
};

// Runs `first` then `second`, `rounds` times, timing each run.
template <typename First, typename Second>
SideBySide alternate(int rounds, First&& first, Second&& second) {
    SideBySide timings;
    for (int round = 0; round < rounds; ++round) {
        timings.first.push_back(secondsOf(first));
        timings.second.push_back(secondsOf(second));
    }
    return timings;
}

}  // namespace bench
