#include "ZentorCore/revenuecat/RevenueCatChoice.h"

#include "ZentorCore/platform/Text.h"
#include "ZentorCore/revenuecat/RevenueCatRecords.h"

namespace zentor {

std::optional<std::string> RevenueCatChoice::stored() const {
    switch (kind) {
        case Kind::automatic: return std::nullopt;
        case Kind::none: return "none";
        case Kind::explicitApp: return projectId + "/" + appId;
    }
    return std::nullopt;
}

RevenueCatChoice RevenueCatChoice::fromStored(const std::optional<std::string>& text) {
    if (!text || text->empty()) return automatic();
    if (*text == "none") return none();
    const auto start = text->find_first_not_of('/');
    if (start == std::string::npos) return automatic();
    const std::string rest = text->substr(start);
    const auto slash = rest.find('/');
    if (slash == std::string::npos || slash + 1 == rest.size()) return automatic();
    return explicitApp(rest.substr(0, slash), rest.substr(slash + 1));
}

bool RCApp::isAppStore() const {
    if (type && !type->empty()) {
        const std::string lowered = asciiLowercased(*type);
        return lowered.find("app_store") != std::string::npos && lowered.find("mac") == std::string::npos;
    }
    return bundleId.has_value();
}

}  // namespace zentor
