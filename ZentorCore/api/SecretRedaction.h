#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// `text` with every secret in it replaced by "[redacted]", for texts that quote what a server
// sent back and are then shown or logged. A server or gateway that echoes a request would
// otherwise put a credential in front of the user.
//
// Two kinds of secret go:
// - every occurrence of one of `heldSecrets`, the credentials the caller sent (an opaque bearer
//   token, an API key), whatever their shape; empty ones are passed over;
// - signed tokens the caller may not hold, such as the client secret a token endpoint echoes:
//   JWT-shaped text, a run of base64url characters and dots that starts with "eyJ" (the
//   encoding of the '{"' every JWT header begins with) and has at least three parts.
// The rest of the text stays as it is.
std::string redactSecrets(std::string_view text, const std::vector<std::string>& heldSecrets = {});

}  // namespace zentor
