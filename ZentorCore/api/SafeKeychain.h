#pragma once

#include "ZentorCore/api/KeychainShim.h"
#include "ZentorCore/platform/Error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zentor {

// A keychain status the wrapper does not expect. Description: "Keyring error: " and the
// platform's sentence for the status, or "status " and the number.
class KeychainStatusError : public Error {
public:
    explicit KeychainStatusError(std::int32_t status);
    static std::string describe(std::int32_t status);
    std::int32_t status;
};

// The keychain cannot be used without the user: it is locked, or there is no keychain service
// to ask. The description tells the two apart, since the user's remedy differs: unlock it, or
// start a password manager; either way the user then tries again.
class KeychainLockedError : public Error {
public:
    explicit KeychainLockedError(std::int32_t status) : Error(messageFor(status)), status(status) {}
    // The locked keychain's sentence.
    static const std::string& userMessage();
    // The sentence when no Secret Service answers (KeychainStatus::notAvailable).
    static const std::string& noServiceMessage();
    static const std::string& messageFor(std::int32_t status);
    bool operator==(const KeychainLockedError& other) const { return status == other.status; }
    std::int32_t status;
};

// The one road by which every stored secret reaches the keychain. It never lets the system
// prompt, reports a locked keychain as KeychainLockedError, and copes with an item that exists
// but may not be read by keeping the data under a second account name, `account` + ".v2",
// which it reads first.
class SafeKeychain {
public:
    static constexpr const char* v2Suffix = ".v2";

    SafeKeychain(std::string service, std::string account, std::shared_ptr<KeychainShim> shim)
        : service(std::move(service)), account(std::move(account)), shim(std::move(shim)) {}

    // The stored bytes; nothing when no item exists or the only item may not be read.
    // Throws KeychainLockedError or KeychainStatusError.
    std::optional<Bytes> read() const;
    // True when read() gives bytes; false when it gives nothing or throws.
    bool isReadable() const;
    // Creates or replaces the stored item. Throws KeychainLockedError or KeychainStatusError.
    void write(const Bytes& data) const;
    // Removes both items; a missing item, or one that may not be touched, counts as done.
    // Throws KeychainLockedError or KeychainStatusError (stopping at the first failure).
    void remove() const;

    std::string service;
    std::string account;
    std::shared_ptr<KeychainShim> shim;

private:
    std::string secondAccount() const { return account + v2Suffix; }
};

// Runs a wrapper call for a store, turning an unexpected status into the store's own error
// (built from the status); a locked keychain passes through unchanged so callers can tell it
// apart and show the banner.
template <typename StoreError, typename Call>
auto withStoreError(Call call) -> decltype(call()) {
    try {
        return call();
    } catch (const KeychainStatusError& error) {
        throw StoreError(error.status);
    }
}

}  // namespace zentor
