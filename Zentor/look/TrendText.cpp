/*
 * Turns a rank and its trend into the words shown, spoken and put in tooltips. trendHelp and
 * trendSuffix both branch on trendChange, so a missing trend and an incomplete one read the same.
 * The sign picks the verb and magnitude supplies the number without it: -2 reads as dropped by 2.
 */
#include "Zentor/look/TrendText.h"

#include "ZentorCore/platform/NumberText.h"

namespace zentor {

namespace {

// The size of a change, also for the smallest 64-bit value.
std::string magnitude(std::int64_t change) {
    // Subtracting as unsigned avoids the overflow of a signed negation: -2^63 converts to 2^63,
    // and 0 minus that wraps to 2^63 again, which is the right size.
    const std::uint64_t size = change < 0 ? 0 - static_cast<std::uint64_t>(change) : static_cast<std::uint64_t>(change);
    return std::to_string(size);
}

}  // namespace

std::optional<std::int64_t> trendChange(const std::optional<RankTrend>& trend) {
    if (!trend) return std::nullopt;
    return trend->change();
}

std::string trendHelp(const std::optional<RankTrend>& trend) {
    const std::optional<std::int64_t> change = trendChange(trend);
    if (!change) return "No earlier snapshot to compare with";
    if (*change == 0) return "Same rank as the last snapshot";
    if (*change > 0) return "Improved by " + magnitude(*change) + " since the last snapshot";
    return "Dropped by " + magnitude(*change) + " since the last snapshot";
}

std::string trendSuffix(const std::optional<RankTrend>& trend) {
    const std::optional<std::int64_t> change = trendChange(trend);
    if (!change) return "";
    if (*change == 0) return ", unchanged";
    if (*change > 0) return ", improved by " + magnitude(*change);
    return ", dropped by " + magnitude(*change);
}

std::string rankNumberText(std::optional<std::int64_t> rank) {
    if (!rank) return "\u2013";
    return "#" + formatInt(*rank);
}

std::string rankSpokenLabel(std::optional<std::int64_t> rank, const std::optional<RankTrend>& trend) {
    const std::string base = rank ? "Rank " + formatInt(*rank) : std::string("No rank");
    return base + trendSuffix(trend);
}

}  // namespace zentor
