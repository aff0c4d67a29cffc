#pragma once

#include "ZentorCore/platform/Error.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

class FileError : public Error {
public:
    using Error::Error;
};

struct AtomicWriteOptions {
    // Mode of the new file from its creation on. Everything the application keeps (notes, bid
    // and rank history, caches, settings, keys) is the user's alone, so the file is never
    // readable by others, not even between creation and rename: a mode without bits for group
    // and others is the file's mode whatever the umask. A wider mode is for a document the user
    // saves for others (0666): like any program's new file, it loses what the umask takes.
    unsigned mode = 0600;
    // Create missing parent folders (see createPrivateFolders).
    bool createParents = true;
};

// Creates `folder` and each missing parent with mode 0700, whatever the umask allows others.
// Folders that exist keep their mode. Throws FileError naming the folder on failure.
void createPrivateFolders(const std::filesystem::path& folder);

// Writes `contents` to a temporary file in the same folder, flushes and fsyncs it, then
// renames it over `path`, so readers see the old file or the new one, never half of one.
// The first write into a folder in a run removes its stale temporaries (see
// removeStaleTemporaries).
// Throws FileError with a sentence naming the file on failure; the old file is untouched.
void writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         const AtomicWriteOptions& options = {});

// A write that is killed between creating its temporary and renaming it leaves the temporary
// behind, possibly a whole copy of a private file. A live write creates, fills, fsyncs and
// renames its temporary in one go: its last change is its final write(), and only an fsync and
// a rename follow, which take seconds even on a slow disk. A temporary untouched for ten
// minutes therefore belongs to no live write, in this process or another one.
inline constexpr std::chrono::minutes staleTemporaryAge{10};

// Removes the regular files in `folder` that are named as writeFileAtomically names its
// temporaries (".<name>.tmp-" and ten lower-case letters or digits) and were last modified
// more than staleTemporaryAge ago. Anything else is left alone; failures are ignored.
void removeStaleTemporaries(const std::filesystem::path& folder);

// Reads a whole file; nothing when it does not exist. Throws FileError when it exists but
// cannot be read.
std::optional<std::string> readFileIfExists(const std::filesystem::path& path);

// Moves an unreadable file aside as "<name>.unreadable-<unix seconds>" so nothing
// overwrites what might still be recovered. Returns the new path.
std::filesystem::path moveAside(const std::filesystem::path& path);

// Keeps `contents`, the bytes just read from `path`, beside it under the name moveAside would
// give, for a file that stays in use although part of it could not be read: the next save
// leaves that part out, and the copy keeps it for a person to recover. A copy of the same bytes
// already kept serves again, so a file that is read on every start is copied once. Returns the
// copy's path. Throws FileError.
std::filesystem::path copyAside(const std::filesystem::path& path, std::string_view contents);

}  // namespace zentor
