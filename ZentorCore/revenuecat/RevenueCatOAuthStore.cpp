#include "ZentorCore/revenuecat/RevenueCatOAuthStore.h"

#include "ZentorCore/platform/TextTrimming.h"

// From the CMake cache variable of the same name; empty in a build that offers no sign-in.
#ifndef ZENTOR_REVENUECAT_CLIENT_ID
#error "ZENTOR_REVENUECAT_CLIENT_ID must be defined by the build"
#endif

namespace zentor {

RevenueCatOAuthStore::RevenueCatOAuthStore() : RevenueCatKeychainItem(account), clientID_(builtInClientID()) {}

std::string RevenueCatOAuthStore::builtInClientID() { return ZENTOR_REVENUECAT_CLIENT_ID; }

std::string RevenueCatOAuthStore::clientID() const { return std::string(trimmedSpaceAndLineBreaks(clientID_)); }

}  // namespace zentor
