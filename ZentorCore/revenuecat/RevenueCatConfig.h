#pragma once

#include "ZentorCore/platform/HTTP.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zentor {

// RevenueCat secret API keys read from a small JSON document: the keys file
// "revenuecat.json" in the configuration folder, or the keychain item of the keys the user
// entered. The canonical form is {"keys":[{"apiKey":"…"}]}; a few shapes a person might type
// are read too (a bare list, "apiKey"/"api_key" members, "key" inside an element).
struct RevenueCatConfig {
    // How RevenueCat's keys begin: the developer API keys of the account settings, and the
    // secret keys of one project. The texts that tell the user which key to paste name them.
    static constexpr const char* developerKeyPrefix = "sk_";
    static constexpr const char* projectKeyPrefix = "sk_";

    std::vector<std::string> apiKeys;  // in document order, trimmed, never empty texts

    // "revenuecat.json" in the configuration folder ($ZENTOR_CONFIG_DIR, else ~/.config/zentor).
    static std::filesystem::path defaultURL();

    // Throws RevenueCatError: config when the bytes are not a JSON object or list, noKey
    // when no usable key is in them.
    static RevenueCatConfig parse(const Bytes& bytes);
    // noKey when no file is there; FileError when it cannot be read; else parse().
    static RevenueCatConfig load(const std::filesystem::path& url);

    friend bool operator==(const RevenueCatConfig&, const RevenueCatConfig&) = default;
};

}  // namespace zentor
