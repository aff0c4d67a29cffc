#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// "%XX" escapes (upper-case hex) for addresses, query items and form bodies.

// ASCII letters and digits and the bytes in `kept` as they are; every other byte escaped.
// The default keeps the unreserved punctuation of an address, so "+", "&" and "=" inside a value
// arrive as they were meant.
std::string percentEncoded(std::string_view text, std::string_view kept = "-._~");

// Letters, marks and numbers of every script and "-", ".", "_", "~" as they are; every other
// character as its UTF-8 bytes, each escaped. Nothing when `text` is not UTF-8.
std::optional<std::string> percentEncodedKeepingWords(std::string_view text);

// What a "+" means when decoding: itself (addresses), or a space (form bodies).
enum class PlusSign { asIs, space };

// Each "%" followed by two hex digits (either case) becomes that byte; a "%" without them stays.
std::string percentDecoded(std::string_view text, PlusSign plus = PlusSign::asIs);

}  // namespace zentor
