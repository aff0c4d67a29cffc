#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ZentorCore/platform/Error.h"

namespace zentor {

class FileError : public Error {
public:
    using Error::Error;
};

struct AtomicWriteOptions {
    // Mode of the new file from its creation on (0600 for keys and tokens); the file is
    // never readable by others, not even between creation and rename.
    unsigned mode = 0644;
    // Create missing parent folders (with mode 0700 when the file is private).
    bool createParents = true;
};

// Writes `contents` to a temporary file in the same folder, flushes and fsyncs it, then
// renames it over `path`, so readers see the old file or the new one, never half of one.
// Throws FileError with a sentence naming the file on failure; the old file is untouched.
void writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         const AtomicWriteOptions& options = {});

// Reads a whole file; nothing when it does not exist. Throws FileError when it exists but
// cannot be read.
std::optional<std::string> readFileIfExists(const std::filesystem::path& path);

// Moves an unreadable file aside as "<name>.unreadable-<unix seconds>" so nothing
// overwrites what might still be recovered. Returns the new path.
std::filesystem::path moveAside(const std::filesystem::path& path);

}  // namespace zentor
