/*
 * Gathers the apps of all ready accounts into one list without duplicates, fills in what the
 * lookup maps know about each, and sorts the result by the name as shown. The order therefore
 * depends on whether the mask is on, and has to be made again when that changes.
 */
#include "Zentor/revenuecat/PromotedApp.h"

#include "Zentor/foundation/NameMask.h"
#include "Zentor/models/AccountItem.h"
#include "ZentorCore/platform/NameCollation.h"
#include "ZentorCore/text/NameMasker.h"

#include <algorithm>
#include <set>

namespace zentor {

std::optional<std::string> PromotedApp::displayBundleId(NameMask& mask) const {
    if (!bundleId) return std::nullopt;
    if (mask.enabled() && !bundleId->empty()) return mask.bundle(*bundleId);
    return bundleId;
}

std::vector<PromotedApp> promotedApps(const std::vector<AccountItem>& accounts,
                                      const std::map<std::string, std::string>& names,
                                      const std::map<std::string, QUrl>& icons,
                                      const std::map<std::string, std::string>& bundleIds, NameMask& mask) {
    std::vector<PromotedApp> apps;
    std::set<std::string> seen;
    for (const AccountItem& account : accounts) {
        if (account.state.kind() != AccountItem::State::Kind::ready) continue;
        for (const AppEntry& entry : account.state.entries()) {
            // insert reports false for an id already seen, so the first account wins. Accounts
            // listing 1, 2 and then 2, 3 give 1, 2, 3 before sorting.
            if (!seen.insert(entry.adamId).second) continue;
            PromotedApp app;
            app.id = entry.adamId;
            const auto name = names.find(entry.adamId);
            // An app with no known name is still listed; id 42 becomes "App 42".
            app.name = name != names.end() ? name->second : "App " + entry.adamId;
            if (const auto icon = icons.find(entry.adamId); icon != icons.end()) app.icon = icon->second;
            if (const auto bundle = bundleIds.find(entry.adamId); bundle != bundleIds.end())
                app.bundleId = bundle->second;
            apps.push_back(std::move(app));
        }
    }
    promotedAppOrder(apps, mask);
    return apps;
}

void promotedAppOrder(std::vector<PromotedApp>& apps, NameMask& mask) {
    // Each key is made once; the sort compares them as plain bytes.
    std::vector<std::pair<std::string, PromotedApp>> keyed;
    keyed.reserve(apps.size());
    const bool hidden = mask.enabled();
    for (PromotedApp& app : apps) {
        // The key follows the text on screen: the placeholder while names are hidden, the real
        // name otherwise. The app is moved only after its name has been read.
        std::string key = hidden ? NameMasker::sortKey(mask.app(app.id, app.name)) : nameCollationKey(app.name);
        keyed.emplace_back(std::move(key), std::move(app));
    }
    // Only the keys are compared, as PromotedApp defines equality but no order. Apps with equal
    // keys keep their given order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) apps[i] = std::move(keyed[i].second);
}

}  // namespace zentor
