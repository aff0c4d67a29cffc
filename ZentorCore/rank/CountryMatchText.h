#pragma once

#include "ZentorCore/rank/RankModel.h"

#include <string>

namespace zentor {

// "US · Exact": the country (an en dash without one), a middle dot, and the match type with
// only its first letter in upper case. Shared by the calm table and the bold row card.
std::string countryMatchText(const KeywordRankStatus& status);

// "EXACT" gives "Exact": the first letter in upper case, the rest in lower case.
std::string capitalizedMatchType(const std::string& matchType);

}  // namespace zentor
