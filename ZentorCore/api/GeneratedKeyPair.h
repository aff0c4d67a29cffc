#pragma once

#include <string>

namespace zentor {

// A new P-256 key pair for the onboarding: the public key is what the user uploads to the
// Apple Ads console, the private key becomes the credentials' privateKeyPEM.
struct GeneratedKeyPair {
    std::string privateKeyPEM;  // PKCS#8 PEM
    std::string publicKeyPEM;   // SubjectPublicKeyInfo PEM

    // A fresh pair whose public key has the compact representation.
    static GeneratedKeyPair generate();

    bool operator==(const GeneratedKeyPair&) const = default;
};

}  // namespace zentor
