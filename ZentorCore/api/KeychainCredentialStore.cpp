#include "ZentorCore/api/KeychainCredentialStore.h"

#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/api/SystemKeychainShim.h"

namespace zentor {

KeychainCredentialStore::KeychainError::KeychainError(std::int32_t status)
    : Error(KeychainStatusError::describe(status)), status(status) {}

KeychainCredentialStore::KeychainCredentialStore(std::string service, std::string account)
    : KeychainCredentialStore(std::move(service), std::move(account), std::make_shared<SystemKeychainShim>()) {}

Credentials KeychainCredentialStore::load() {
    SafeKeychain keychain(service, account, shim);
    std::optional<Bytes> bytes = withStoreError<KeychainError>([&] { return keychain.read(); });
    if (!bytes) throw CredentialError::notStored();
    auto credentials =
        decodeCredentialsPayload(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!credentials) throw CredentialError::unreadableItem();
    return std::move(*credentials);
}

void KeychainCredentialStore::save(const Credentials& credentials) {
    SafeKeychain keychain(service, account, shim);
    withStoreError<KeychainError>([&] { keychain.write(toBytes(encodeCredentialsPayload(credentials))); });
}

void KeychainCredentialStore::remove() {
    SafeKeychain keychain(service, account, shim);
    withStoreError<KeychainError>([&] { keychain.remove(); });
}

bool KeychainCredentialStore::hasCredentials() const { return SafeKeychain(service, account, shim).isReadable(); }

}  // namespace zentor
