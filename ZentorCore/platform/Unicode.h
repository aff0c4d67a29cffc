#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zentor {

// Text a person reads is counted in user-perceived characters (grapheme clusters).

bool isValidUTF8(std::string_view text);

std::size_t graphemeCount(std::string_view utf8);

// The first `count` grapheme clusters of valid UTF-8 text (all of it when shorter).
std::string graphemePrefix(std::string_view utf8, std::size_t count);

}  // namespace zentor
