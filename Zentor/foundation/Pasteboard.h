#pragma once

#include <string>

namespace zentor {

// Puts the text on the clipboard as plain text, replacing what was there; an empty text
// leaves the clipboard alone. Main thread.
void copyToPasteboard(const std::string& text);

}  // namespace zentor
