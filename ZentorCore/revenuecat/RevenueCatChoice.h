#pragma once

#include <optional>
#include <string>

namespace zentor {

// The user's mapping of one promoted app to a RevenueCat app.
struct RevenueCatChoice {
    enum class Kind { automatic, none, explicitApp };  // explicitApp: `explicit(projectId:appId:)`

    Kind kind = Kind::automatic;
    std::string projectId;  // explicitApp only
    std::string appId;      // explicitApp only

    static RevenueCatChoice automatic() { return {}; }
    static RevenueCatChoice none() { return {Kind::none, {}, {}}; }
    static RevenueCatChoice explicitApp(std::string projectId, std::string appId) {
        return {Kind::explicitApp, std::move(projectId), std::move(appId)};
    }

    // The stored text: nothing for automatic, "none", or project id + "/" + app id.
    std::optional<std::string> stored() const;
    // Back from the stored text; anything unreadable is automatic.
    static RevenueCatChoice fromStored(const std::optional<std::string>& stored);

    friend bool operator==(const RevenueCatChoice&, const RevenueCatChoice&) = default;
};

}  // namespace zentor
