#pragma once

#include <string>
#include <string_view>

namespace zentor {

namespace BidiText {

// The text between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, so that
// right-to-left characters in a name cannot reorder the text around it. An empty text, or
// one that already begins with U+2068, is returned unchanged.
std::string isolate(std::string_view text);

}  // namespace BidiText

}  // namespace zentor
