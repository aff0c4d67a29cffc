#pragma once

#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/platform/Clock.h"

#include <string>

namespace zentor {

// Makes the client secret that Apple's token endpoint takes in place of a password: a JSON
// Web Token signed with ES256 (ECDSA on P-256 with SHA-256) by the credentials' private key.
// Pure: no state besides the credentials, safe on any thread.
class ClientSecretSigner {
public:
    // Apple's identity service, scheme and host only: the audience the token endpoint expects.
    static constexpr const char* audience = "https://appleid.apple.com";
    // The longest lifetime Apple accepts: 180 days, in seconds.
    static constexpr double maxLifetime = 15552000;

    explicit ClientSecretSigner(Credentials credentials) : credentials(std::move(credentials)) {}

    // header.payload.signature, each part base64url without padding. The header is
    // {"alg":"ES256","kid":keyId}; the claims are aud, exp, iat, iss (team id) and sub (client
    // id), keys sorted, slashes not escaped. iat is `now` in whole seconds (truncated toward
    // zero), exp is iat plus the lifetime truncated toward zero. Throws
    // CredentialError::badKey when the lifetime is not above 0 and below maxLifetime (NaN
    // included), or when the key cannot be loaded.
    std::string makeClientSecret(TimePoint now, double lifetime) const;

    Credentials credentials;
};

}  // namespace zentor
