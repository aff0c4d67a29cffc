/*
 * Builds the short label of country and match type, with an en dash standing in for an absent or
 * empty country.
 */
#include "ZentorCore/rank/CountryMatchText.h"

#include "ZentorCore/platform/Unicode.h"

namespace zentor {

std::string countryMatchText(const KeywordRankStatus& status) {
    std::string text = status.country && !status.country->empty() ? *status.country : "\u2013";
    text += " \u00b7 ";
    return text + capitalizedMatchType(status.matchType);
}

std::string capitalizedMatchType(const std::string& matchType) {
    const std::string lower = unicodeLowercased(matchType);
    // The size is in bytes, so a first letter of several bytes is not split.
    const std::size_t first = graphemePrefix(lower, 1).size();
    return unicodeUppercased(lower.substr(0, first)) + lower.substr(first);
}

}  // namespace zentor
