#pragma once

#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/revenuecat/RevenueCatDirectory.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentor::test {

// A name mask of its own over defaults in memory, names shown unless a test hides them.
inline std::unique_ptr<NameMask> makeMask() {
    return std::make_unique<NameMask>(std::make_shared<InMemoryDefaults>(), LaunchOptions{},
                                      std::chrono::milliseconds(10));
}

inline RCApp rcApp(std::string id, std::optional<std::string> name, std::optional<std::string> bundleId) {
    return RCApp{std::move(id), std::move(name), std::string("app_store"), std::move(bundleId)};
}

// A directory reached with one key: each project with its apps.
inline RevenueCatDirectory directoryOf(std::vector<std::pair<RCProject, std::vector<RCApp>>> projects) {
    RevenueCatDirectory directory;
    for (auto& [project, apps] : projects) {
        directory.entries.push_back({"sk_test", std::nullopt, std::move(project), std::move(apps)});
    }
    return directory;
}

}  // namespace zentor::test
