/*
 * Answers questions about currency, campaign and country from lists the caller passes in, with no
 * state kept between calls. The two campaign searches stop at the first match, so list order
 * decides the answer, and they return nullopt when nothing fits. The two country functions always
 * have an answer, because they fall back on built-in codes.
 */
#include "ZentorCore/creation/CreationSupport.h"

#include "ZentorCore/platform/Unicode.h"

#include <array>
#include <string_view>

namespace zentor {

std::optional<std::string> accountCurrencyOf(const std::vector<CampaignNode>& campaigns) {
    for (const CampaignNode& campaign : campaigns) {
        // An empty currency text counts as none, so such a budget falls through to the same
        // campaign's metrics before the next campaign is tried.
        if (campaign.dailyBudget && !campaign.dailyBudget->currency.empty()) return campaign.dailyBudget->currency;
        if (campaign.metrics.currency && !campaign.metrics.currency->empty()) return campaign.metrics.currency;
    }
    return std::nullopt;
}

std::optional<std::int64_t> campaignIdOfAdGroup(std::int64_t adGroupId, const std::vector<CampaignNode>& campaigns) {
    for (const CampaignNode& campaign : campaigns) {
        for (const AdGroupNode& adGroup : campaign.adGroups) {
            if (adGroup.id == adGroupId) return campaign.id;
        }
    }
    return std::nullopt;
}

std::string defaultCountryOf(const std::optional<std::string>& keywordCountry,
                             const std::set<std::string>& campaignCountries) {
    if (keywordCountry) return *keywordCountry;
    // A std::set of std::string is ordered byte by byte, which for UTF-8 is code point order.
    if (!campaignCountries.empty()) return *campaignCountries.begin();
    return "US";
}

std::vector<std::string> knownCountriesOf(const std::vector<std::string>& campaignCountries,
                                          const std::vector<std::string>& rankCountries) {
    static constexpr std::array<std::string_view, 14> suggestions{"US", "GB", "CA", "AU", "DE", "FR", "JP",
                                                                  "BR", "MX", "ES", "IT", "NL", "SE", "KR"};
    std::vector<std::string> known;
    std::set<std::string> seen;
    auto add = [&](std::string_view code) {
        std::string upper = unicodeUppercased(code);
        // The set keeps its own copy, so `upper` can still be moved into the list. "us" from a
        // campaign and "US" from the suggestions give one entry, at the earlier place.
        if (seen.insert(upper).second) known.push_back(std::move(upper));
    };
    for (const std::string& code : campaignCountries) add(code);
    for (const std::string& code : rankCountries) add(code);
    for (std::string_view code : suggestions) add(code);
    return known;
}

}  // namespace zentor
