#pragma once

#include <string>
#include <string_view>

namespace zentor {

// `text` with every signed token in it replaced by "[redacted]", for texts that quote what a
// server sent back and are then shown or logged. A server that echoes a request would
// otherwise put the client secret (the signed JWT sent as client_secret or client_assertion)
// in front of the user.
//
// A token is JWT-shaped text: a run of base64url characters and dots that starts with "eyJ"
// (the encoding of the '{"' every JWT header begins with) and has at least three parts. The
// rest of the text stays as it is.
std::string redactSecrets(std::string_view text);

}  // namespace zentor
