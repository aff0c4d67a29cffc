#include "ZentorCore/api/GeneratedKeyPair.h"

#include "ZentorCore/platform/Crypto.h"

namespace zentor {

GeneratedKeyPair GeneratedKeyPair::generate() {
    P256PrivateKey key = P256PrivateKey::generate();
    return GeneratedKeyPair{key.pkcs8PEM(), key.publicKey().pem()};
}

}  // namespace zentor
