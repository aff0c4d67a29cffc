#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Clock.h"

#include <string>

namespace zentor {

// The tokens of a RevenueCat sign-in. JSON keys are the field names; the expiry is seconds
// since 2001-01-01 00:00:00 UTC, as the keychain item has always stored it.
struct OAuthTokens {
    std::string accessToken;
    std::string refreshToken;
    TimePoint expiresAt;

    friend bool operator==(const OAuthTokens&, const OAuthTokens&) = default;

    Json toJson() const;
    // Throws JSONDecodingError when a field is missing or of the wrong type.
    static OAuthTokens fromJson(const Json& json);
};

}  // namespace zentor
