/*
 * Checks the store of notes on table rows, from the key of a note to the JSON file on disk, and
 * the texts and targets of the row menu. The document tests change a NotesFile in memory, save it
 * and load it again, then compare contents and count files. Loading has effects of its own: a file
 * that can't be read as notes is moved aside, and one with a bad note is copied, so that a later
 * save can't destroy the old bytes. The writable flag tells the caller whether saving may go
 * ahead.
 */
#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/support/RowMenu.h"
#include "ZentorCore/support/RowNotes.h"
#include "helpers/ScopedEnv.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace zentor {
namespace {

using namespace std::chrono;

// 09:30 UTC on 1 March 2025, which the expected file texts spell as 2025-03-01T09:30:00Z.
const TimePoint march1 = sys_days(year(2025) / 3 / 1) + hours(9) + minutes(30);

// The marker makes a missing file differ from an empty one in comparisons.
std::string readAll(const std::filesystem::path& path) { return readFileIfExists(path).value_or("<missing>"); }

int filesIn(const std::filesystem::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(RowNoteKey, StorageKeyJoinsTheFourParts) {
    EXPECT_EQ((NoteKey{12, "345", NoteKind::keyword, 678}).storageKey(), "12|345|keyword|678");
    EXPECT_EQ((NoteKey{std::nullopt, "345", NoteKind::campaign, 17}).storageKey(), "none|345|campaign|17");
    // A separator inside the second part is not escaped, so a key can't be split back reliably at
    // each bar.
    EXPECT_EQ((NoteKey{0, "a|b", NoteKind::adGroup, -5}).id(), "0|a|b|adGroup|-5");
    EXPECT_EQ(noteKindFromRawValue("adGroup"), NoteKind::adGroup);
    // The raw names are case sensitive.
    EXPECT_EQ(noteKindFromRawValue("AdGroup"), std::nullopt);
}

TEST(RowNotesDocument, SetTrimsReplacesAndRemoves) {
    NotesFile file;
    // The two keys differ in kind alone, which must be enough to keep their notes apart.
    const NoteKey campaign{1, "9", NoteKind::campaign, 5};
    const NoteKey keyword{1, "9", NoteKind::keyword, 5};
    file.set("  paused for the holidays\n", campaign, march1);
    ASSERT_NE(file.note(campaign), nullptr);
    EXPECT_EQ(*file.note(campaign), (RowNote{"paused for the holidays", march1}));
    EXPECT_EQ(file.note(keyword), nullptr);  // same id, other kind

    file.set("testing", campaign, march1 + hours(1));
    EXPECT_EQ(*file.note(campaign), (RowNote{"testing", march1 + hours(1)}));

    // Removing a key without a note must leave the document as it was.
    const NotesFile before = file;
    file.remove(keyword);
    EXPECT_EQ(file, before);
    // Text that is empty after trimming removes the note instead of storing an empty one.
    file.set(" \t\n\r\n ", campaign, march1);
    EXPECT_TRUE(file.notes.empty());
}

TEST(RowNotesDocument, ExactBytesOfTwoNotes) {
    NotesFile file;
    // Holds quotes, a slash and a line feed, which the file must write as escapes; the expected
    // text fixes the slash's escape too.
    file.set("Bid \"high\" / test\nline two", NoteKey{12, "345", NoteKind::keyword, 678}, march1);
    // The 999 milliseconds are cut off, not rounded up: the file says 09:30:00, and loading gives
    // march1 again.
    file.set("Holidays", NoteKey{std::nullopt, "345", NoteKind::campaign, 17}, march1 + milliseconds(999));
    // Compares every byte, so the order of keys, the indentation and the spaces around the colons
    // are part of the format. There is no line feed at the end.
    EXPECT_EQ(file.encoded(),
              "{\n"
              "  \"notes\" : {\n"
              "    \"12|345|keyword|678\" : {\n"
              "      \"savedAt\" : \"2025-03-01T09:30:00Z\",\n"
              "      \"text\" : \"Bid \\\"high\\\" \\/ test\\nline two\"\n"
              "    },\n"
              "    \"none|345|campaign|17\" : {\n"
              "      \"savedAt\" : \"2025-03-01T09:30:00Z\",\n"
              "      \"text\" : \"Holidays\"\n"
              "    }\n"
              "  }\n"
              "}");

    TempDir folder;
    // The folder "sub" does not exist yet, so save has to make it.
    const auto path = folder / "sub" / "notes.json";
    file.save(path);
    const auto loaded = NotesFile::load(path);
    EXPECT_TRUE(loaded.writable);
    EXPECT_EQ(loaded.file.notes.size(), 2u);
    EXPECT_EQ(loaded.file.notes.at("none|345|campaign|17"), (RowNote{"Holidays", march1}));  // whole seconds
    EXPECT_EQ(loaded.file.notes.at("12|345|keyword|678").text, "Bid \"high\" / test\nline two");
}

TEST(RowNotesDocument, MissingFileIsEmptyAndWritable) {
    TempDir folder;
    const auto loaded = NotesFile::load(folder / "notes.json");
    EXPECT_TRUE(loaded.file.notes.empty());
    EXPECT_TRUE(loaded.writable);
    // Loading must not create the file; that is left to the first save.
    EXPECT_EQ(filesIn(folder.path()), 0);
}

// Files beside notes.json under the moved-aside name.
std::vector<std::filesystem::path> keptAside(const std::filesystem::path& folder) {
    // The name after the prefix varies, so callers count the matches instead of expecting a fixed
    // path.
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("notes.json.unreadable-")) found.push_back(entry.path());
    return found;
}

TEST(RowNotesDocument, UnreadableFileIsKeptAsideBeforeAnySave) {
    // An empty file, an object without notes, text that is no JSON, and notes that are not an
    // object: each makes the file as a whole unreadable, unlike a single bad note.
    const std::vector<std::string> bad = {
        "", "{}", "not json", R"({"notes": []})", R"({"notes": "none"})",
    };
    for (const auto& contents : bad) {
        TempDir folder;
        const auto path = folder / "notes.json";
        std::ofstream(path) << contents;
        const auto loaded = NotesFile::load(path);
        EXPECT_TRUE(loaded.file.notes.empty()) << contents;
        EXPECT_TRUE(loaded.writable) << contents;
        // The file was moved, not copied, so the path is free and a save can't overwrite the old
        // bytes.
        EXPECT_FALSE(std::filesystem::exists(path)) << contents;

        NotesFile next = loaded.file;
        next.set("new", NoteKey{1, "2", NoteKind::keyword, 9}, march1);
        next.save(path);
        EXPECT_EQ(NotesFile::load(path).file, next);
        // The old bytes survive beside the new file.
        const auto aside = keptAside(folder.path());
        // One file, made by the first load. Neither the save nor the second load may add another.
        ASSERT_EQ(aside.size(), 1u) << contents;
        EXPECT_EQ(readAll(aside.front()), contents);
    }
}

TEST(RowNotesDocument, OneBadNoteLeavesTheOthersAndACopyOfTheFile) {
    // The two entries name their fields in different orders, and reading must accept both.
    const std::string good = R"("1|2|keyword|3": {"text": "kept", "savedAt": "2025-03-01T09:30:00Z"},)"
                             R"( "none|2|campaign|4": {"savedAt": "2025-03-02T10:00:00Z", "text": "also kept"})";
    const std::vector<std::pair<const char*, std::string>> badNotes = {
        // Years the clock cannot hold would come back as other dates.
        {"a year after the clock's range", R"({"text": "x", "savedAt": "2300-03-01T09:30:00Z"})"},
        {"a year before the clock's range", R"({"text": "x", "savedAt": "1013-03-01T09:30:00Z"})"},
        {"a day that does not exist", R"({"text": "x", "savedAt": "2025-02-30T09:30:00Z"})"},
        {"a date that is not one", R"({"text": "x", "savedAt": "yesterday"})"},
        {"no date", R"({"text": "no date"})"},
        {"no text", R"({"savedAt": "2025-03-01T09:30:00Z"})"},
        {"not an object", R"("just text")"},
    };
    const NoteKey added{1, "2", NoteKind::keyword, 9};
    for (const auto& [name, badNote] : badNotes) {
        SCOPED_TRACE(name);
        TempDir folder;
        const auto path = folder / "notes.json";
        // The bad note comes last, after two good ones, and has a key of its own so that its
        // absence can be checked later.
        const std::string contents = R"({"notes": {)" + good + R"(, "1|2|adGroup|5": )" + badNote + "}}";
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the file is loaded.
        std::ofstream(path) << contents;

        const auto loaded = NotesFile::load(path);
        EXPECT_TRUE(loaded.writable);
        // A bad note is counted and left out, and the file stays writable because its bytes are
        // kept in the copy.
        EXPECT_EQ(loaded.unreadableNotes, 1u);
        ASSERT_EQ(loaded.file.notes.size(), 2u);
        EXPECT_EQ(loaded.file.notes.at("1|2|keyword|3"), (RowNote{"kept", march1}));
        EXPECT_EQ(loaded.file.notes.at("none|2|campaign|4").text, "also kept");
        // The file stays in use as it was, and a byte-identical copy lies beside it.
        EXPECT_EQ(readAll(path), contents);
        // Here the file is copied rather than moved, as the good notes in it are still in use.
        const auto aside = keptAside(folder.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(loaded.keptCopy, aside.front());
        EXPECT_EQ(readAll(aside.front()), contents);

        // Read again before any save, as on the next start: the copy already kept serves.
        const auto again = NotesFile::load(path);
        EXPECT_EQ(again.file, loaded.file);
        EXPECT_EQ(again.keptCopy, aside.front());
        EXPECT_EQ(keptAside(folder.path()).size(), 1u);

        // A save keeps the readable notes and writes nothing in place of the bad one.
        NotesFile next = loaded.file;
        next.set("new", added, march1);
        next.save(path);
        const auto saved = NotesFile::load(path);
        EXPECT_EQ(saved.file, next);
        // The save dropped the bad note, so the new file reads without a fault and needs no
        // further copy.
        EXPECT_EQ(saved.unreadableNotes, 0u);
        EXPECT_EQ(readAll(path).find("1|2|adGroup|5"), std::string::npos);
        // From here on the copy is the one place that still holds the bad note, so the save must
        // not touch it.
        EXPECT_EQ(readAll(aside.front()), contents);
        EXPECT_EQ(keptAside(folder.path()).size(), 1u);
    }
}

TEST(RowNotesDocument, FileThatCannotBeMovedAsideIsNotWritable) {
    // Readable, not JSON, and in a folder where nothing can be renamed, even by root.
    const std::filesystem::path unmovable = "/proc/version";
    ASSERT_TRUE(std::filesystem::exists(unmovable));
    const auto loaded = NotesFile::load(unmovable);
    EXPECT_TRUE(loaded.file.notes.empty());
    // The old bytes could not be put aside, so saving would overwrite them; the flag tells the
    // caller not to.
    EXPECT_FALSE(loaded.writable);
    EXPECT_TRUE(std::filesystem::exists(unmovable));
}

TEST(RowNotesDocument, StandardLocationIsApplicationSupport) {
    ScopedEnv data("XDG_DATA_HOME", "/tmp/data-home");
    EXPECT_EQ(NotesFile::standardURL("app.vantiro.Vantiro"),
              std::filesystem::path("/tmp/data-home/app.vantiro.Vantiro/notes.json"));
}

TEST(RowMenuTexts, TitlesAndTargets) {
    // Counts of 0 and 1 share the plain title; from 2 on it names the number. The dots are the
    // single ellipsis character.
    EXPECT_EQ(RowMenu::raiseTitle(0), "Raise Bid\u2026");
    EXPECT_EQ(RowMenu::raiseTitle(1), "Raise Bid\u2026");
    EXPECT_EQ(RowMenu::raiseTitle(2), "Raise Bid for 2 Keywords\u2026");
    EXPECT_EQ(RowMenu::changeTitle(1), "Change Bid\u2026");
    EXPECT_EQ(RowMenu::changeTitle(12), "Change Bid for 12 Keywords\u2026");
    EXPECT_EQ(RowMenu::noteTitle(true), "Edit Note\u2026");
    EXPECT_EQ(RowMenu::noteTitle(false), "Add Note\u2026");
    // Exactly one row: an empty selection is refused just like several rows.
    EXPECT_TRUE(RowMenu::singleRowOnly(1));
    EXPECT_FALSE(RowMenu::singleRowOnly(0));
    EXPECT_FALSE(RowMenu::singleRowOnly(2));

    auto status = [](std::int64_t id, const char* country) {
        KeywordRankStatus s;
        s.keywordId = id;
        s.country = country;
        return s;
    };
    const std::vector<KeywordRankStatus> statuses = {status(5, "US"), status(6, "US"), status(5, "DE")};
    // Keyword 5 is asked for twice but gives its two rows once each, in the order of the statuses.
    // 99 has no status and adds nothing, and 6 was not asked for.
    const auto targets = RowMenu::raiseTargets({5, 5, 99}, statuses);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].country, "US");
    EXPECT_EQ(targets[1].country, "DE");
    EXPECT_TRUE(RowMenu::raiseTargets({}, statuses).empty());
}

}  // namespace
}  // namespace zentor
