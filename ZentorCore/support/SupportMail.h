#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// The mail link used when the user prefers e-mail to the support service.
namespace SupportMail {

// Letters, marks and digits of every script and "-", ".", "_", "~" kept; every other character
// as "%XX" per UTF-8 byte (upper-case hex). Invalid UTF-8 encodes as the empty text.
std::string percentEncoded(std::string_view text);

// "mailto:<address>?subject=<subject>" followed by "&body=<body>" when the body is not empty.
// A body whose encoded form is longer than `maxEncodedBody` bytes is shortened by a tenth of
// its characters at a time (one at a time below ten) until it fits. Nothing when `address`
// cannot stand in a link as it is (empty, or holding white space, controls or URL delimiters).
std::optional<std::string> mailtoURL(std::string_view address, std::string_view subject, std::string_view body,
                                     std::size_t maxEncodedBody);

}  // namespace SupportMail

}  // namespace zentor
