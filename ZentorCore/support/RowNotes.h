#pragma once

#include "ZentorCore/platform/Clock.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// The row level a note belongs to.
enum class NoteKind { campaign, adGroup, keyword };
std::string rawValue(NoteKind kind);
std::optional<NoteKind> noteKindFromRawValue(std::string_view text);

// The row a note belongs to. `storageKey` ("12|345|keyword|678", "none|345|campaign|17") is its
// identity in the notes file and in memory.
struct NoteKey {
    std::optional<std::int64_t> adAccountId;
    std::string adamId;
    NoteKind kind = NoteKind::campaign;
    std::int64_t entityId = 0;

    std::string storageKey() const;
    std::string id() const { return storageKey(); }

    friend bool operator==(const NoteKey&, const NoteKey&) = default;
};

// One saved note: trimmed, never empty text and the time of its last save.
struct RowNote {
    std::string text;
    TimePoint savedAt;

    friend bool operator==(const RowNote&, const RowNote&) = default;
};

// Every note, by storage key. Changing the value never touches the disk; `save` writes it.
struct NotesFile {
    std::map<std::string, RowNote> notes;

    const RowNote* note(const NoteKey& key) const;
    // Trims white space and line breaks; empty text removes the key's note.
    void set(std::string_view text, const NoteKey& key, TimePoint now);
    void remove(const NoteKey& key);

    // The file's exact bytes: sorted keys, two-space indentation, " : " between key and value,
    // "/" written as "\/", whole-second UTC dates.
    std::string encoded() const;

    // <Application Support>/notes.json.
    static std::filesystem::path standardURL(const std::string& bundleId);

    // The notes in `file`. A missing file is empty. A file that exists but cannot be read or
    // decoded is moved aside first, so that no later save replaces what might still be
    // recovered. A note that cannot be decoded (no text, a date that is not one) is left out,
    // and the others load: a copy of the file as it was is kept beside it, since the next save
    // writes only what loaded. When the file can be neither moved nor copied, `writable` comes
    // back false and the caller must not save over it.
    struct Loaded;
    static Loaded load(const std::filesystem::path& file);

    // Creates missing folders and replaces the file atomically. Throws FileError on failure.
    void save(const std::filesystem::path& file) const;

    friend bool operator==(const NotesFile&, const NotesFile&) = default;
};

struct NotesFile::Loaded {
    NotesFile file;
    bool writable = true;
    // Notes of the file that could not be decoded and are not in `file`.
    std::size_t unreadableNotes = 0;
    // Where the file as it was is kept when some of its notes could not be decoded.
    std::optional<std::filesystem::path> keptCopy;
};

}  // namespace zentor
