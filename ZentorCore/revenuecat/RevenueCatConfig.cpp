#include "ZentorCore/revenuecat/RevenueCatConfig.h"

#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/TextTrimming.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"

#include <nlohmann/json.hpp>

namespace zentor {

namespace {

// The keys one value yields: a text is a key; an object is read through its first member of
// "apiKey", "api_key", "key"; anything else yields nothing.
void collectKeys(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_string()) {
        out.push_back(value.get<std::string>());
        return;
    }
    if (!value.is_object()) return;
    for (const char* name : {"apiKey", "api_key", "key"}) {
        if (auto found = value.find(name); found != value.end()) {
            collectKeys(*found, out);
            return;
        }
    }
}

// Keys are often copied from a web page, with a no-break space or a line separator around them.
std::string trimmedKey(const std::string& text) { return std::string(trimmedSpaceAndLineBreaks(text)); }

}  // namespace

std::filesystem::path RevenueCatConfig::defaultURL() {
    return FileCredentialStore::defaultDirectory() / "revenuecat.json";
}

RevenueCatConfig RevenueCatConfig::parse(const Bytes& bytes) {
    const auto document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (document.is_discarded() || !(document.is_object() || document.is_array()))
        throw RevenueCatError::config("revenuecat.json is not valid JSON.");

    std::vector<std::string> candidates;
    if (document.is_array()) {
        for (const auto& element : document) collectKeys(element, candidates);
    } else if (auto keys = document.find("keys"); keys != document.end() && keys->is_array()) {
        for (const auto& element : *keys) collectKeys(element, candidates);
    } else if (auto key = document.find("apiKey"); key != document.end()) {
        collectKeys(*key, candidates);
    } else if (auto key = document.find("api_key"); key != document.end()) {
        collectKeys(*key, candidates);
    }

    RevenueCatConfig config;
    for (const auto& candidate : candidates) {
        auto key = trimmedKey(candidate);
        if (!key.empty()) config.apiKeys.push_back(std::move(key));
    }
    if (config.apiKeys.empty()) throw RevenueCatError::noKey();
    return config;
}

RevenueCatConfig RevenueCatConfig::load(const std::filesystem::path& url) {
    const auto text = readFileIfExists(url);
    if (!text) throw RevenueCatError::noKey();
    return parse(toBytes(*text));
}

}  // namespace zentor
