#pragma once

#include "ZentorCore/platform/Crypto.h"

#include <string_view>

namespace zentor {

// Turns the private-key text of the credentials into a P-256 signing key.
namespace PrivateKeyLoader {

// Accepts, in this order: a PEM document (SEC1 or PKCS#8); the base64 of a DER key with or
// without armour lines; and, as a last resort, a byte string that holds a SEC1 private-key
// header followed by a usable 32-byte scalar. Throws CredentialError::badKey with "not valid
// PEM" when the text is not base64 once the armour is stripped, and with "could not parse as
// an EC P-256 key (SEC1 or PKCS8)" when no P-256 key can be read, including any key of
// another curve. Never asks for a password: an encrypted key is refused.
P256PrivateKey load(std::string_view pem);

}  // namespace PrivateKeyLoader

}  // namespace zentor
