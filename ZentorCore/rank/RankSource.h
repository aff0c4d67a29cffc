#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

class UserDefaults;

// Whether the rank and share columns show last week (the rank check) or this week (the
// daily numbers).
enum class RankSource { lastWeek, thisWeek };

std::string rawValue(RankSource source);                                  // also its id: "lastWeek", "thisWeek"
std::optional<RankSource> rankSourceFromRawValue(std::string_view text);  // exact match only
std::string title(RankSource source);                                     // "Last week", "This week"
const std::vector<RankSource>& allRankSources();

inline constexpr const char* rankSourceDefaultsKey = "rank.source";

// The saved choice: "thisWeek" under the key gives thisWeek; anything else lastWeek.
RankSource savedRankSource(const UserDefaults& defaults);

}  // namespace zentor
