#pragma once

#include <optional>
#include <string>

namespace zentor {

// A RevenueCat project.
struct RCProject {
    std::string id;
    std::optional<std::string> name;
    friend bool operator==(const RCProject&, const RCProject&) = default;
};

// A RevenueCat app of a project.
struct RCApp {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> type;  // RevenueCat's platform type, as it spells it
    std::optional<std::string> bundleId;

    // An iOS App Store app: by its type when it has one ("app_store" but not "mac"), else by
    // having a bundle id.
    bool isAppStore() const;

    friend bool operator==(const RCApp&, const RCApp&) = default;
};

}  // namespace zentor
