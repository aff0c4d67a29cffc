#pragma once

#include "tools/ads-sim/SimAccount.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentor::rcsim {

// RevenueCat's numbers of one day or a range.
struct RcNumbers {
    std::int64_t trials = 0;
    std::int64_t purchases = 0;
    std::int64_t revenueCents = 0;
    std::int64_t proceedsCents = 0;
    RcNumbers& operator+=(const RcNumbers& other);
    bool operator==(const RcNumbers&) const = default;
};

// The breakdown a chart is asked for.
enum class RcLevel { campaign, adGroup, keyword };

// One project's numbers, generated from an ads-sim account of the same seed: every Apple Ads
// keyword brings trials, purchases, revenue and proceeds on the days it has installs, so the
// names land on ads-sim's tree. Besides the keywords there are unattributed installs
// ("Unspecified") and organic ones. Pure and deterministic; no HTTP.
class RcSimData {
public:
    RcSimData(const sim::SimAccount& account, std::string projectId, std::string currency = "USD");

    const sim::SimAccount& account() const { return *account_; }
    const std::string& projectId() const { return projectId_; }

    // A keyword's numbers on one day, and the unattributed and organic numbers of a day.
    RcNumbers keywordDay(const sim::SimKeyword& keyword, std::chrono::sys_days day) const;
    RcNumbers unspecifiedDay(std::chrono::sys_days day) const;
    RcNumbers organicDay(std::chrono::sys_days day) const;

    // Per-segment, per-day numbers: segment names (campaign names, ad group names or keyword
    // texts; keywords and ad groups of several campaigns with the same name add up), then
    // "Unspecified" and "Organic", restricted to the given campaign and ad group names.
    struct Series {
        std::vector<std::string> names;
        std::vector<std::chrono::sys_days> days;
        std::vector<std::vector<RcNumbers>> values;  // [day][segment]
    };
    Series series(RcLevel level, std::chrono::sys_days from, std::chrono::sys_days to,
                  const std::optional<std::string>& campaign, const std::optional<std::string>& adGroup) const;

    // The true totals per name over a range, every name of the level (no Unspecified, no
    // Organic rows).
    std::map<std::string, RcNumbers> truth(RcLevel level, std::chrono::sys_days from, std::chrono::sys_days to) const;

    // A chart answer as RevenueCat writes it: "revenue" nested, with the measures Revenue and
    // Proceeds (one cell per segment and day, a Total column); the other charts flat, with a
    // value per segment and day that is not zero and a Total value without a segment.
    std::string chartBody(const std::string& chart, const Series& series) const;

private:
    const sim::SimAccount* account_;
    std::string projectId_;
    std::string currency_;
};

}  // namespace zentor::rcsim
