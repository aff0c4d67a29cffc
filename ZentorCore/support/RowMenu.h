#pragma once

#include "ZentorCore/rank/RankModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentor {

// Texts and choices shared by the row context menus of the keyword screens and the campaign,
// ad group and keyword tables.
namespace RowMenu {

inline constexpr const char* noRankDataTip = "No rank data for this keyword yet, so a bid raise cannot be prepared.";

bool singleRowOnly(std::int64_t rowCount);
// "Raise Bid…" for fewer than 2, else "Raise Bid for 3 Keywords…".
std::string raiseTitle(std::int64_t keywords);
// "Change Bid…" for fewer than 2, else "Change Bid for 3 Keywords…".
std::string changeTitle(std::int64_t keywords);
// "Edit Note…" or "Add Note…".
std::string noteTitle(bool hasNote);

// The statuses (one per keyword and country) of the given keywords, in the order of `statuses`.
std::vector<KeywordRankStatus> raiseTargets(const std::vector<std::int64_t>& keywordIds,
                                            const std::vector<KeywordRankStatus>& statuses);

}  // namespace RowMenu

}  // namespace zentor
