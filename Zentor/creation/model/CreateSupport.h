#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

class AppSession;

// The facts the create menus and sheets need about the session's app, from what its models
// hold in memory (the shown campaigns, the filters, the visible rank statuses). Main thread;
// a view that shows them follows the campaigns model's result and the filters' signals.

// The id of the session's app, which a new campaign promotes.
std::string appId(const AppSession& session);
// The first shown campaign's currency (daily budget, else metrics); none without one.
std::optional<std::string> accountCurrency(const AppSession& session);
// The shown campaign whose loaded ad groups hold the ad group.
std::optional<std::int64_t> campaignIdOfAdGroup(std::int64_t adGroupId, const AppSession& session);
// The first country of a new campaign.
std::string defaultCountry(const AppSession& session);
// The country codes a new campaign offers, upper case, each once.
std::vector<std::string> knownCountries(const AppSession& session);

}  // namespace zentor
