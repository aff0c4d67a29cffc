#pragma once

#include "ZentorCore/revenuecat/RevenueCatKeychainItem.h"

#include <memory>
#include <string>

namespace zentor {

// The keyring item "revenuecat-oauth", holding the tokens of a RevenueCat sign-in (the JSON
// of OAuthTokens; this store only moves the bytes), and the OAuth client id this build signs
// in with. Throws KeychainLockedError for a locked keyring and KeychainError for other
// statuses.
class RevenueCatOAuthStore : public RevenueCatKeychainItem {
public:
    using KeychainError = RevenueCatKeychainError;
    using RevenueCatKeychainItem::write;

    static constexpr const char* account = "revenuecat-oauth";

    // Over the desktop's keyring, under the application's bundle identifier, with the client
    // id of the build setting ZENTOR_REVENUECAT_CLIENT_ID (empty unless the build sets one).
    RevenueCatOAuthStore();
    RevenueCatOAuthStore(std::string service, std::shared_ptr<KeychainShim> shim, std::string clientID)
        : RevenueCatKeychainItem(std::move(service), account, std::move(shim)), clientID_(std::move(clientID)) {}

    // The sign-in's OAuth client id without white space or line breaks at either end; empty
    // when this build offers no sign-in.
    std::string clientID() const;

    // The client id the build was configured with, as given.
    static std::string builtInClientID();

private:
    std::string clientID_;
};

}  // namespace zentor
