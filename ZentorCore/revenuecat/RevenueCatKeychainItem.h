#pragma once

#include "ZentorCore/api/KeychainShim.h"
#include "ZentorCore/platform/BundleInfoValues.h"
#include "ZentorCore/platform/Error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zentor {

// An unexpected keychain status met by a RevenueCat store. Described as "Keyring error "
// and the status in decimal, minus sign included.
class RevenueCatKeychainError : public Error {
public:
    explicit RevenueCatKeychainError(std::int32_t status);
    std::int32_t status;
};

// One keyring item of the RevenueCat connection, reached through SafeKeychain: a locked
// keyring throws KeychainLockedError unchanged, any other unexpected status
// RevenueCatKeychainError. Holds nothing but the item's names; the calls block on the
// keyring, so keep them off the main thread. The base of the two RevenueCat stores.
class RevenueCatKeychainItem {
public:
    static constexpr const char* defaultService = bundle_values::identifier;

    // The item's bytes; nothing when there is no item.
    std::optional<Bytes> loadData() const;
    // Removes the item; a missing one counts as removed.
    void remove() const;

protected:
    // Over the desktop's keyring, under the application's bundle identifier.
    explicit RevenueCatKeychainItem(std::string account);
    RevenueCatKeychainItem(std::string service, std::string account, std::shared_ptr<KeychainShim> shim)
        : service_(std::move(service)), account_(std::move(account)), shim_(std::move(shim)) {}

    // Creates or replaces the item.
    void write(const Bytes& data) const;

private:
    std::string service_;
    std::string account_;
    std::shared_ptr<KeychainShim> shim_;
};

}  // namespace zentor
