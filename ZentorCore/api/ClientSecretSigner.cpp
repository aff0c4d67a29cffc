#include "ZentorCore/api/ClientSecretSigner.h"

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/PrivateKey.h"
#include "ZentorCore/platform/Crypto.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>

namespace zentor {

std::string ClientSecretSigner::makeClientSecret(TimePoint now, double lifetime) const {
    // Written so that NaN fails too.
    if (!(lifetime > 0 && lifetime < maxLifetime)) {
        throw CredentialError::badKey("JWT lifetime must be positive and under 180 days");
    }
    P256PrivateKey key = PrivateKeyLoader::load(credentials.privateKeyPEM);

    // duration_cast truncates toward zero; the clock's 64-bit nanoseconds always fit in
    // whole seconds, and the lifetime is bounded above, so nothing here can overflow.
    const std::int64_t iat = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    const std::int64_t exp = iat + static_cast<std::int64_t>(lifetime);

    // nlohmann's objects keep their keys sorted and never escape "/", which is exactly the
    // compact, sorted form the token is made of.
    Json header = Json::object();
    header["alg"] = "ES256";
    header["kid"] = credentials.keyId;
    Json payload = Json::object();
    payload["aud"] = audience;
    payload["exp"] = exp;
    payload["iat"] = iat;
    payload["iss"] = credentials.teamId;
    payload["sub"] = credentials.clientId;

    const std::string signingInput =
        base64urlEncode(toBytes(dumpJSON(header))) + "." + base64urlEncode(toBytes(dumpJSON(payload)));
    return signingInput + "." + base64urlEncode(key.sign(signingInput));
}

}  // namespace zentor
