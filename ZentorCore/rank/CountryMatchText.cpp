#include "ZentorCore/rank/CountryMatchText.h"

#include "ZentorCore/platform/Unicode.h"

namespace zentor {

std::string countryMatchText(const KeywordRankStatus& status) {
    std::string text = status.country && !status.country->empty() ? *status.country : "\u2013";
    text += " \u00b7 ";
    const std::string lower = unicodeLowercased(status.matchType);
    const std::size_t first = graphemePrefix(lower, 1).size();
    text += unicodeUppercased(lower.substr(0, first)) + lower.substr(first);
    return text;
}

}  // namespace zentor
