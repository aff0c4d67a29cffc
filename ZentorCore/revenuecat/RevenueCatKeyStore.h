#pragma once

#include "ZentorCore/revenuecat/RevenueCatKeychainItem.h"

#include <memory>
#include <string>
#include <vector>

namespace zentor {

// The keyring item "revenuecat-keys": the RevenueCat API keys the user pasted, as one line
// of JSON, {"keys":[{"apiKey":"…"},…]}, which RevenueCatConfig::parse reads back. Throws
// KeychainLockedError for a locked keyring and KeychainError for other statuses.
class RevenueCatKeyStore : public RevenueCatKeychainItem {
public:
    using KeychainError = RevenueCatKeychainError;

    static constexpr const char* account = "revenuecat-keys";

    // Over the desktop's keyring, under the application's bundle identifier.
    RevenueCatKeyStore() : RevenueCatKeychainItem(account) {}
    RevenueCatKeyStore(std::string service, std::shared_ptr<KeychainShim> shim)
        : RevenueCatKeychainItem(std::move(service), account, std::move(shim)) {}

    // Writes the keys in the given order (callers pass them de-duplicated and sorted).
    void save(const std::vector<std::string>& keys) const;

    // The item's bytes for these keys.
    static Bytes encode(const std::vector<std::string>& keys);
};

}  // namespace zentor
