#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// Which area the app detail screen shows.
enum class DetailMode { rank, campaigns };

std::string rawValue(DetailMode mode);                                    // "Rank", "Campaigns"
std::optional<DetailMode> detailModeFromRawValue(std::string_view text);  // exact only
const std::vector<DetailMode>& allDetailModes();

}  // namespace zentor
