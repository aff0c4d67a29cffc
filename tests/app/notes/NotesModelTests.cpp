/*
 * Checks how notes travel between memory and their JSON file: read on a pool thread, changed with
 * `set` and `remove`, written out by `flush`. Most tests put a file in place or start with none,
 * wait until the model has loaded, change notes, flush, and then compare the file or load a second
 * model from it. Damaged files, early changes and failed writes are covered too, with the rule
 * that no readable note may be lost. The pool has one thread, so a task started earlier can hold
 * the read back.
 */
#include <QThreadPool>

#include "Zentor/support/model/NotesModel.h"
#include "ZentorCore/platform/Error.h"
#include "tests/app/helpers/AppFakes.h"
#include "tests/app/helpers/QtWait.h"
#include "tests/helpers/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

namespace zentor::test {
namespace {

// Reads in binary mode, so line ends are compared as they were written. A file that cannot be
// opened gives an empty string.
std::string notesModelRead(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// Used before a model exists, so the folder may have to be made first. The temporary stream closes
// at the end of its statement, so the bytes are in the file when this returns.
void notesModelWrite(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Files beside notes.json that an unreadable notes file was moved to.
std::vector<std::filesystem::path> notesModelAside(const std::filesystem::path& folder) {
    // `rfind` with position 0 tests for a prefix: "notes.json.unreadable-1" counts, "notes.json"
    // does not. The folder must exist, or the iterator throws.
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("notes.json.unreadable-", 0) == 0) found.push_back(entry.path());
    return found;
}

class NotesModelTest : public ::testing::Test {
protected:
    NotesModelTest() : clock(TimePoint(std::chrono::seconds(1740821400))) {  // 2025-03-01T09:30:00Z
        // With one thread, tasks of equal priority run one after the other in the order they were
        // started.
        pool.setMaxThreadCount(1);
    }
    // Runs before the members go, so no pool task is left working in the folder when it is
    // removed.
    ~NotesModelTest() override { pool.waitForDone(); }

    NotesModelDependencies dependencies() {
        NotesModelDependencies deps;
        deps.file = file;
        deps.clock = clock.clock();
        deps.pool = &pool;
        return deps;
    }

    // Returns only after the read has ended, so a test can tell what came from the file from what
    // it sets itself.
    std::unique_ptr<NotesModel> loadedModel(NotesModelDependencies deps) {
        auto model = std::make_unique<NotesModel>(std::move(deps));
        EXPECT_TRUE(waitFor([&] { return model->loaded(); }));
        return model;
    }

    TempDir folder;
    // Built from `folder`, which must stay declared above it. The "app" folder below it is not
    // made here.
    std::filesystem::path file = folder / "app" / "notes.json";
    ManualClock clock;
    QThreadPool pool;
    // The two keys share app "345" and number 17 and differ in kind and first part. A first part
    // without a value is written as "none", giving "none|345|campaign|17".
    const NoteKey campaignKey{std::nullopt, "345", NoteKind::campaign, 17};
    const NoteKey keywordKey{12, "345", NoteKind::keyword, 17};
};

// Compares the whole file, so a change in key form, indent, escaping or order fails here, even one
// that still loads.
TEST_F(NotesModelTest, SavesUnderTheStorageKeyWithTheExactBytes) {
    auto model = loadedModel(dependencies());
    model->set("  Paused for the holidays\n", campaignKey);
    model->set("Testing a/b bid", keywordKey);
    ASSERT_TRUE(model->flush());
    // The campaign note was set first but comes second, since "12|" sorts before "none|". The
    // slash is written escaped, the text is trimmed, and the file ends without a line break.
    EXPECT_EQ(notesModelRead(file),
              "{\n"
              "  \"notes\" : {\n"
              "    \"12|345|keyword|17\" : {\n"
              "      \"savedAt\" : \"2025-03-01T09:30:00Z\",\n"
              "      \"text\" : \"Testing a\\/b bid\"\n"
              "    },\n"
              "    \"none|345|campaign|17\" : {\n"
              "      \"savedAt\" : \"2025-03-01T09:30:00Z\",\n"
              "      \"text\" : \"Paused for the holidays\"\n"
              "    }\n"
              "  }\n"
              "}");
    // Same numeric id, another kind: two notes.
    ASSERT_NE(model->note(campaignKey), nullptr);
    EXPECT_EQ(model->note(campaignKey)->text, "Paused for the holidays");

    // A blank text removes the note, and the file follows.
    model->set(" \t\n", campaignKey);
    model->remove(keywordKey);
    EXPECT_EQ(model->note(campaignKey), nullptr);
    ASSERT_TRUE(model->flush());
    // With no notes left the file still holds an empty object, with a blank line between its
    // braces.
    EXPECT_EQ(notesModelRead(file), "{\n  \"notes\" : {\n\n  }\n}");
}

TEST_F(NotesModelTest, LoadsWhatAnEarlierRunSaved) {
    {
        // The inner scope ends the first model before the second one reads the file.
        auto first = loadedModel(dependencies());
        first->set("Keep me", keywordKey);
        ASSERT_TRUE(first->flush());
    }
    auto second = loadedModel(dependencies());
    ASSERT_NE(second->note(keywordKey), nullptr);
    EXPECT_EQ(second->note(keywordKey)->text, "Keep me");
    // The time passes through text in whole seconds. The clock has not moved, so it must come back
    // equal.
    EXPECT_EQ(second->note(keywordKey)->savedAt, clock.now());
    EXPECT_TRUE(notesModelAside(file.parent_path()).empty());
}

// A file that cannot be read is kept aside untouched; the first save writes only the notes
// of this run.
TEST_F(NotesModelTest, UnreadableFileIsKeptAsideAndNotOverwritten) {
    // One text breaks off in the middle, the other is valid JSON of the wrong shape. Both count as
    // unreadable as a whole.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"notes\" : {\"none|1|campaign|2\" : "},
        {"notes not an object", "{\"notes\" : [1, 2]}"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Clears the copy set aside by the previous case, which would otherwise make the count
        // below 2.
        std::filesystem::remove_all(file.parent_path());
        notesModelWrite(file, bytes);

        auto model = loadedModel(dependencies());
        EXPECT_TRUE(model->file().notes.empty());
        const auto aside = notesModelAside(file.parent_path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(notesModelRead(aside.front()), bytes);

        model->set("New this run", keywordKey);
        ASSERT_TRUE(model->flush());
        const std::string written = notesModelRead(file);
        EXPECT_NE(written.find("12|345|keyword|17"), std::string::npos);
        // The key could be seen in the broken text, yet nothing is salvaged from it; it lives on
        // only in the copy.
        EXPECT_EQ(written.find("none|1|campaign|2"), std::string::npos);
        EXPECT_EQ(notesModelRead(aside.front()), bytes);
    }
}

// One bad note hides none of the others: they show and survive the next save, and the file as
// it was is copied aside for the bad one.
TEST_F(NotesModelTest, OneBadNoteLeavesTheOthersShownAndSaved) {
    // The notes differ in date: year 2025 is taken, year 2300 is not.
    const std::string bytes =
        "{\"notes\" : {\"none|1|campaign|2\" : {\"savedAt\" : \"2025-01-01T00:00:00Z\", \"text\" : \"good\"},"
        " \"none|1|campaign|3\" : {\"savedAt\" : \"2300-01-01T00:00:00Z\", \"text\" : \"out of range\"}}}";
    notesModelWrite(file, bytes);
    const NoteKey goodKey{std::nullopt, "1", NoteKind::campaign, 2};

    auto model = loadedModel(dependencies());
    ASSERT_NE(model->note(goodKey), nullptr);
    EXPECT_EQ(model->note(goodKey)->text, "good");
    // The bad note is left out of memory, so the next save drops it from the file. The copy set
    // aside is then the one place that still has it.
    EXPECT_EQ(model->file().notes.size(), 1u);
    const auto aside = notesModelAside(file.parent_path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(notesModelRead(aside.front()), bytes);

    model->set("New this run", keywordKey);
    ASSERT_TRUE(model->flush());
    // The first model goes before the next one reads, so the two never work on the file together.
    model.reset();
    auto next = loadedModel(dependencies());
    ASSERT_NE(next->note(goodKey), nullptr);
    EXPECT_EQ(next->note(goodKey)->text, "good");
    ASSERT_NE(next->note(keywordKey), nullptr);
    EXPECT_EQ(next->file().notes.size(), 2u);
    EXPECT_EQ(notesModelRead(aside.front()), bytes);
    // Still one copy: the saved file held only good notes, so the second load had nothing to set
    // aside.
    EXPECT_EQ(notesModelAside(file.parent_path()).size(), 1u);
}

// Notes written while the file is still being read are not lost to the read, and nothing is
// written before the read is done.
TEST_F(NotesModelTest, ChangesBeforeTheReadEndsAreLaidOverTheFile) {
    notesModelWrite(file,
                    "{\"notes\" : {\"none|345|campaign|17\" : {\"savedAt\" : \"2025-01-01T00:00:00Z\", \"text\" : "
                    "\"old\"}}}");
    const std::string before = notesModelRead(file);
    Gate gate;
    // Must be started before the model, whose constructor queues the read. The task holds `gate`
    // by reference and is over once `loaded()` turns true, because the read runs behind it on the
    // only thread.
    pool.start([&gate] { gate.wait(); });  // the read waits behind this
    NotesModel model(dependencies());
    model.set("typed early", keywordKey);
    EXPECT_FALSE(model.loaded());
    // An early note can be read back at once, without waiting for the file.
    EXPECT_EQ(model.note(keywordKey)->text, "typed early");
    // Gives a write that comes too early time to happen, so that the comparison can catch it. Such
    // a write would replace "old" with a file that lacks it.
    runEventsFor(20);
    EXPECT_EQ(notesModelRead(file), before);

    gate.open();
    ASSERT_TRUE(waitFor([&] { return model.loaded(); }));
    ASSERT_NE(model.note(campaignKey), nullptr);
    EXPECT_EQ(model.note(campaignKey)->text, "old");
    ASSERT_NE(model.note(keywordKey), nullptr);
    // The save holds both sides: the note from the file and the one set before the read ended.
    ASSERT_TRUE(model.flush());
    const std::string written = notesModelRead(file);
    EXPECT_NE(written.find("\"old\""), std::string::npos);
    EXPECT_NE(written.find("\"typed early\""), std::string::npos);
}

TEST_F(NotesModelTest, FailedSaveKeepsTheNoteAndTheNextSaveWritesIt) {
    auto deps = dependencies();
    // Writes fail, as on a full disk, until the test lets them through.
    auto failing = std::make_shared<std::atomic<bool>>(true);
    // Replaces the model's file writer. The flag is shared because the model keeps this function,
    // and atomic so that it may be read on another thread.
    deps.write = [failing](const std::filesystem::path& path, std::string_view text,
                           const AtomicWriteOptions& options) {
        if (*failing) throw FileError("disk full");
        writeFileAtomically(path, text, options);
    };
    auto model = loadedModel(std::move(deps));
    model->set("first", campaignKey);
    // The writer's exception does not reach the caller; `flush` reports it as false, and the note
    // stays in memory.
    EXPECT_FALSE(model->flush());
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_NE(model->note(campaignKey), nullptr);
    *failing = false;
    // A save writes all the notes and not just the latest change, so "first" reaches the file
    // along with "second".
    model->set("second", keywordKey);
    ASSERT_TRUE(model->flush());
    const std::string written = notesModelRead(file);
    EXPECT_NE(written.find("\"first\""), std::string::npos);
    EXPECT_NE(written.find("\"second\""), std::string::npos);
}

TEST_F(NotesModelTest, TellsObserversOfChangesAndOfEditingOnlyWhenItChanges) {
    auto model = loadedModel(dependencies());
    // The logs are attached after loading, so they count only what the test does.
    SignalLog files(model.get(), &NotesModel::fileChanged);
    SignalLog edits(model.get(), &NotesModel::editingChanged);
    model->set("a", keywordKey);
    model->remove(keywordKey);
    // One signal for the `set` and one for the `remove`, with no `flush` needed.
    EXPECT_EQ(files.count(), 2);

    const NoteEdit edit{keywordKey, "running shoes"};
    model->setEditing(edit);
    model->setEditing(edit);
    // Edits are compared by value, so the second, equal request sends no signal.
    EXPECT_EQ(edits.count(), 1);
    // The id is the note's storage key; the row's name is no part of it.
    EXPECT_EQ(model->editing()->id(), "12|345|keyword|17");
    model->setEditing(std::nullopt);
    EXPECT_EQ(edits.count(), 2);
}

}  // namespace
}  // namespace zentor::test
