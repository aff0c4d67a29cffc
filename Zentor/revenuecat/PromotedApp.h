#pragma once

#include <QUrl>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

struct AccountItem;
class NameMask;

// One promoted App Store app as the RevenueCat tab lists it and hands to the mapping sheet.
struct PromotedApp {
    std::string id;    // the App Store app id; also the key of its entry in the saved mapping
    std::string name;  // the known name, else "App " and the id
    std::optional<QUrl> icon;
    std::optional<std::string> bundleId;

    // The bundle id as shown: its placeholder while names are hidden (an empty one stays as
    // it is), nothing when the app has none.
    std::optional<std::string> displayBundleId(NameMask& mask) const;

    friend bool operator==(const PromotedApp&, const PromotedApp&) = default;
};

// The promoted apps of every ready account, each once (where its first account lists it),
// in promotedAppOrder.
std::vector<PromotedApp> promotedApps(const std::vector<AccountItem>& accounts,
                                      const std::map<std::string, std::string>& names,
                                      const std::map<std::string, QUrl>& icons,
                                      const std::map<std::string, std::string>& bundleIds, NameMask& mask);

// The tab's one order, stable: by name in the user's case-insensitive collation; while names
// are hidden by the natural sort key of each app's placeholder, so "App 2" comes before "App 10".
void promotedAppOrder(std::vector<PromotedApp>& apps, NameMask& mask);

}  // namespace zentor
