/*
 * Runs each read, write and removal through a SafeKeychain built for that one call from the stored
 * names and shim. No keyring session is kept between calls. withStoreError surrounds all three, so
 * they report failures the same way.
 */
#include "ZentorCore/revenuecat/RevenueCatKeychainItem.h"

#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/api/SystemKeychainShim.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor {

RevenueCatKeychainError::RevenueCatKeychainError(std::int32_t status)
    : Error("Keyring error " + formatInt(status)), status(status) {}

// Delegates so that both constructors fill the members in one place.
RevenueCatKeychainItem::RevenueCatKeychainItem(std::string account)
    : RevenueCatKeychainItem(defaultService, std::move(account), std::make_shared<SystemKeychainShim>()) {}

std::optional<Bytes> RevenueCatKeychainItem::loadData() const {
    return withStoreError<RevenueCatKeychainError>([&] { return SafeKeychain(service_, account_, shim_).read(); });
}

void RevenueCatKeychainItem::write(const Bytes& data) const {
    withStoreError<RevenueCatKeychainError>([&] { SafeKeychain(service_, account_, shim_).write(data); });
}

void RevenueCatKeychainItem::remove() const {
    withStoreError<RevenueCatKeychainError>([&] { SafeKeychain(service_, account_, shim_).remove(); });
}

}  // namespace zentor
