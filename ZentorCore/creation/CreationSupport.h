#pragma once

#include "ZentorCore/drill/DrillTree.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zentor {

// What the create menus and sheets work out from the campaigns and filters already in memory.
// Nothing here fetches or changes anything.

// The currency of the first campaign, in list order, that names one: its daily budget's
// currency, else its metrics' currency; exactly as stored. None when no campaign names one.
std::optional<std::string> accountCurrencyOf(const std::vector<CampaignNode>& campaigns);

// The first campaign whose loaded ad groups hold the ad group; a campaign whose ad groups are
// not loaded holds none.
std::optional<std::int64_t> campaignIdOfAdGroup(std::int64_t adGroupId, const std::vector<CampaignNode>& campaigns);

// The keyword screens' country when one is filtered, else the smallest country of the
// campaign screens' filter, else "US".
std::string defaultCountryOf(const std::optional<std::string>& keywordCountry,
                             const std::set<std::string>& campaignCountries);

// The countries the user works with (the campaigns' first, then the rank check's), then the
// fixed suggestions; upper-cased, each once.
std::vector<std::string> knownCountriesOf(const std::vector<std::string>& campaignCountries,
                                          const std::vector<std::string>& rankCountries);

}  // namespace zentor
