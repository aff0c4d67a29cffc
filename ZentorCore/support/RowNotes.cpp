/*
 * Keeps notes in an ordered map under a text form of the row's key and turns that map into a JSON
 * file and back. Writing is done by hand, which fixes spacing and escaping here, while reading
 * goes through the JSON parser. A caller loads, looks at `writable`, edits and then saves: save
 * itself checks nothing and replaces the whole file.
 */
#include "ZentorCore/support/RowNotes.h"

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/bids/BidHistory.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/Folders.h"
#include "ZentorCore/platform/Hex.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/TextTrimming.h"

#include <nlohmann/json.hpp>

namespace zentor {

namespace {

std::string jsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '/': out += "\\/"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    appendHexByte(out, static_cast<std::uint8_t>(c));
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace

std::string rawValue(NoteKind kind) {
    switch (kind) {
        case NoteKind::campaign: return "campaign";
        case NoteKind::adGroup: return "adGroup";
        case NoteKind::keyword: return "keyword";
    }
    return "campaign";
}

std::optional<NoteKind> noteKindFromRawValue(std::string_view text) {
    // Comparing with rawValue keeps both directions in step; the match is exact, including case. A
    // new kind has to be added to this list as well.
    for (NoteKind kind : {NoteKind::campaign, NoteKind::adGroup, NoteKind::keyword})
        if (rawValue(kind) == text) return kind;
    return std::nullopt;
}

std::string NoteKey::storageKey() const {
    // "none" keeps a missing account apart from account 0. Changing this format would make notes
    // already saved under the old keys impossible to find.
    return (adAccountId ? formatInt(*adAccountId) : std::string("none")) + "|" + adamId + "|" + rawValue(kind) + "|" +
           formatInt(entityId);
}

const RowNote* NotesFile::note(const NoteKey& key) const {
    // The returned pointer leads into the map: it stays valid while other notes are added, but not
    // once this note is removed.
    auto found = notes.find(key.storageKey());
    return found == notes.end() ? nullptr : &found->second;
}

void NotesFile::set(std::string_view text, const NoteKey& key, TimePoint now) {
    const std::string_view trimmed = trimmedSpaceAndLineBreaks(text);
    if (trimmed.empty()) {
        remove(key);
        return;
    }
    // An existing note is replaced together with its time, even when the text is the same.
    notes[key.storageKey()] = RowNote{std::string(trimmed), now};
}

void NotesFile::remove(const NoteKey& key) { notes.erase(key.storageKey()); }

std::string NotesFile::encoded() const {
    std::string out = "{\n  \"notes\" : {\n";
    bool first = true;
    // The map iterates in key order, so equal notes give equal bytes. With no notes only a blank
    // line stands between the braces, which is still valid JSON.
    for (const auto& [key, note] : notes) {
        if (!first) out += ",\n";
        first = false;
        out += "    " + jsonQuoted(key) + " : {\n";
        // "savedAt" goes before "text" to keep the member names sorted.
        out += "      \"savedAt\" : " + jsonQuoted(isoSeconds(note.savedAt)) + ",\n";
        out += "      \"text\" : " + jsonQuoted(note.text) + "\n";
        out += "    }";
    }
    out += "\n  }\n}";
    return out;
}

std::filesystem::path NotesFile::standardURL(const std::string& bundleId) {
    return applicationSupportFolder(bundleId) / "notes.json";
}

namespace {

std::optional<RowNote> decodeNote(const Json& value) {
    const auto text = decodePlainString(value, "text");
    const auto savedAtText = decodePlainString(value, "savedAt");
    const auto savedAt = savedAtText ? parseIsoSeconds(*savedAtText) : std::nullopt;
    // Both members are required: a note with good text but an unreadable date counts as
    // undecodable.
    if (!text || !savedAt) return std::nullopt;
    return RowNote{*text, *savedAt};
}

}  // namespace

NotesFile::Loaded NotesFile::load(const std::filesystem::path& file) {
    Loaded loaded;
    std::optional<std::string> contents;
    try {
        contents = readFileIfExists(file);
        // A missing file gives the defaults, no notes and `writable` true, so the first save can
        // create it.
        if (!contents) return loaded;
        const Json document = parseJSON(*contents);
        const Json* notes = member(document, "notes");
        // Taking such a document for one without notes would let the next save overwrite it.
        if (notes == nullptr || !notes->is_object()) throw JSONDecodingError("\"notes\" is not an object");
        for (const auto& [key, value] : notes->items()) {
            if (auto note = decodeNote(value))
                loaded.file.notes[key] = std::move(*note);
            else
                ++loaded.unreadableNotes;
        }
    } catch (const Error&) {
        // Drops whatever was read before the failure, so the caller gets no partial set from this
        // path.
        loaded.file = NotesFile();
        try {
            moveAside(file);
        } catch (const Error&) {
            // The unreadable file is still in its place here, and a save would destroy it.
            loaded.writable = false;
        }
        return loaded;
    }
    // The readable notes stay in use. The next save leaves the others out, so the file as it
    // was is kept beside it first; without that copy nothing may be saved over it.
    if (loaded.unreadableNotes > 0) {
        try {
            loaded.keptCopy = copyAside(file, *contents);
        } catch (const Error&) {
            loaded.writable = false;
        }
    }
    return loaded;
}

void NotesFile::save(const std::filesystem::path& file) const { writeFileAtomically(file, encoded()); }

}  // namespace zentor
