#pragma once

#include "Zentor/campaigns/model/CampaignsDependencies.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>

namespace zentor::test {

// A campaigns model's dependencies with nothing but its preferences store.
inline CampaignsDependencies withDefaults(std::shared_ptr<UserDefaults> defaults) {
    CampaignsDependencies deps;
    deps.defaults = std::move(defaults);
    return deps;
}

// The text stored under `key`, or "<none>" when there is no text.
inline std::string storedText(const UserDefaults& defaults, const std::string& key) {
    auto value = defaults.value(key);
    return value && value->is_string() ? value->get<std::string>() : std::string("<none>");
}

}  // namespace zentor::test
