#pragma once

#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/api/KeychainShim.h"
#include "ZentorCore/platform/BundleInfoValues.h"
#include "ZentorCore/platform/Error.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zentor {

// The store the application keeps its Apple Ads credentials in: one keychain item holding
// the credentials as compact JSON ("clientId", "teamId", "keyId", "privateKeyPEM" and, when
// set, "adAccountId"), reached through SafeKeychain. Holds nothing but the item's names.
class KeychainCredentialStore : public WritableCredentialStore {
public:
    // An unexpected keychain status; described as KeychainStatusError is.
    class KeychainError : public Error {
    public:
        explicit KeychainError(std::int32_t status);
        std::int32_t status;
    };

    static constexpr const char* defaultService = bundle_values::identifier;
    static constexpr const char* defaultAccount = "api-credentials";

    // Over the system keychain.
    KeychainCredentialStore(std::string service, std::string account);
    KeychainCredentialStore(std::string service, std::string account, std::shared_ptr<KeychainShim> shim)
        : service(std::move(service)), account(std::move(account)), shim(std::move(shim)) {}

    // Throws CredentialError::notStored when nothing is stored, invalidFile with "the Keychain
    // item could not be read" when the item is not the record, KeychainLockedError unchanged,
    // and KeychainError for other statuses.
    Credentials load() override;
    // Throws KeychainLockedError or KeychainError.
    void save(const Credentials& credentials) override;
    // Nothing stored is fine. Throws KeychainLockedError or KeychainError.
    void remove() override;
    // True when the keychain gives bytes for the item, whether or not they decode.
    bool hasCredentials() const;

    std::string service;
    std::string account;
    std::shared_ptr<KeychainShim> shim;
};

}  // namespace zentor
