#include "ZentorCore/revenuecat/PKCE.h"

#include "ZentorCore/platform/Crypto.h"

namespace zentor {

PKCE::PKCE(std::string verifier) : verifier(std::move(verifier)), challenge(challengeFor(this->verifier)) {}

PKCE PKCE::generate() { return PKCE(base64URL(randomBytes(32))); }

std::string PKCE::challengeFor(const std::string& verifier) { return base64URL(sha256(verifier)); }

std::string PKCE::base64URL(const Bytes& bytes) { return base64urlEncode(bytes); }

std::string PKCE::randomState() { return base64URL(randomBytes(24)); }

}  // namespace zentor
