#pragma once

#include "ZentorCore/rank/RankHistory.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zentor {

// The texts of a keyword's rank and its change since the previous rank snapshot. A trend
// counts only when both of its ranks are there; its change is previous minus current, so a
// positive change means the keyword moved up.

// The tooltip of a rank: "Improved by 2 since the last snapshot", "Same rank as the last
// snapshot", "No earlier snapshot to compare with", …
std::string trendHelp(const std::optional<RankTrend>& trend);

// What follows a spoken rank: ", improved by 2", ", dropped by 2", ", unchanged" or nothing.
std::string trendSuffix(const std::optional<RankTrend>& trend);

// The change of a complete trend; nothing otherwise.
std::optional<std::int64_t> trendChange(const std::optional<RankTrend>& trend);

// "#3", or an en dash without a rank.
std::string rankNumberText(std::optional<std::int64_t> rank);

// "Rank 3, improved by 2", "No rank", …
std::string rankSpokenLabel(std::optional<std::int64_t> rank, const std::optional<RankTrend>& trend);

}  // namespace zentor
