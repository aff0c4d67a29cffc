#pragma once

#include "ZentorCore/platform/HTTP.h"

#include <string>

namespace zentor {

// A PKCE pair (RFC 7636, method S256): a random verifier and the base64url SHA-256 of it.
struct PKCE {
    std::string verifier;   // 43 characters of base64url
    std::string challenge;  // 43 characters of base64url

    PKCE() = default;
    explicit PKCE(std::string verifier);  // the challenge is computed

    // A verifier of 32 random bytes from the system's secure generator.
    static PKCE generate();
    static std::string challengeFor(const std::string& verifier);
    // base64url without padding.
    static std::string base64URL(const Bytes& bytes);
    // 24 random bytes as base64url (32 characters).
    static std::string randomState();

    friend bool operator==(const PKCE&, const PKCE&) = default;
};

}  // namespace zentor
