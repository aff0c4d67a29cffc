#include "ZentorCore/platform/AtomicFile.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sys/stat.h>
#include <vector>

using namespace zentor;
namespace fs = std::filesystem;

namespace {

unsigned modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

}  // namespace

TEST(AtomicFile, WritesReplacesAndCreatesFolders) {
    TempDir dir;
    fs::path file = dir / "a/b/data.json";
    writeFileAtomically(file, "one");
    EXPECT_EQ(readFileIfExists(file), "one");
    writeFileAtomically(file, "two");
    EXPECT_EQ(readFileIfExists(file), "two");
    // No temporary files are left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, PrivateFilesArePrivateFromTheStart) {
    TempDir dir;
    mode_t previous = ::umask(0);  // the widest umask: a later chmod would be the only guard
    fs::path file = dir / "keys/key.p8";
    writeFileAtomically(file, "secret", {.mode = 0600});
    ::umask(previous);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(file.parent_path()), 0700u);

    // A umask that takes the owner's own bits leaves a private file as private and usable.
    previous = ::umask(0377);
    writeFileAtomically(file, "secret", {.mode = 0600});
    ::umask(previous);
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST(AtomicFile, FilesAndTheFoldersMadeForThemAreTheUsersAlone) {
    TempDir dir;
    const mode_t previous = ::umask(022);  // the usual umask, which leaves folders 0755 and files 0644
    const fs::path file = dir / "share/app/notes.json";
    writeFileAtomically(file, "{}");
    createPrivateFolders(dir / "cache/app/rank");
    ::umask(previous);
    EXPECT_EQ(modeOf(file), 0600u);
    for (const char* folder : {"share", "share/app", "cache", "cache/app", "cache/app/rank"})
        EXPECT_EQ(modeOf(dir / folder), 0700u) << folder;

    // A folder that exists keeps the mode its owner gave it.
    fs::create_directories(dir / "shared");
    fs::permissions(dir / "shared", fs::perms(0755), fs::perm_options::replace);
    writeFileAtomically(dir / "shared/file", "x");
    EXPECT_EQ(modeOf(dir / "shared"), 0755u);
    EXPECT_EQ(modeOf(dir / "shared/file"), 0600u);

    // A file in the way of a folder is a sentence naming the folder.
    try {
        createPrivateFolders(dir / "shared/file/below");
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("shared/file/below"), std::string::npos) << error.what();
    }
}

TEST(AtomicFile, FailedRenameLeavesTheTargetAndNoTemporaryFile) {
    TempDir dir;
    // A non-empty folder in the file's place makes the final rename fail.
    fs::path target = dir / "data.json";
    fs::create_directories(target / "inside");
    EXPECT_THROW(writeFileAtomically(target, "new"), FileError);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, MissingFileReadsAsNothing) {
    TempDir dir;
    EXPECT_EQ(readFileIfExists(dir / "none"), std::nullopt);
}

TEST(AtomicFile, MoveAsideKeepsTheContents) {
    TempDir dir;
    fs::path file = dir / "history.json";
    writeFileAtomically(file, "{broken");
    fs::path aside = moveAside(file);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_NE(aside.filename().string().find("history.json.unreadable-"), std::string::npos);
    EXPECT_EQ(readFileIfExists(aside), "{broken");
    // A second file moved aside in the same second gets a name of its own.
    writeFileAtomically(file, "{again");
    fs::path second = moveAside(file);
    EXPECT_NE(second, aside);
    EXPECT_EQ(readFileIfExists(second), "{again");
}

// A write killed before its rename leaves its temporary behind; the next write to the folder
// removes such leftovers, and nothing that might still be in use or is not ours.
TEST(AtomicFile, AWriteRemovesStaleTemporariesOfItsOwnNamingOnly) {
    TempDir dir;
    const auto now = fs::file_time_type::clock::now();
    struct Entry {
        const char* name;
        fs::file_time_type::duration age;
        bool survives;
    };
    const std::vector<Entry> entries = {
        {".credentials.json.tmp-a1b2c3d4e5", staleTemporaryAge + std::chrono::minutes(1), false},
        {".settings.json.tmp-zzzzzzzzzz", std::chrono::hours(24 * 40), false},
        // Another writer's temporary, still being written or about to be renamed.
        {".settings.json.tmp-0123456789", std::chrono::seconds(0), true},
        {".settings.json.tmp-9876543210", staleTemporaryAge - std::chrono::minutes(1), true},
        // Not our naming: no leading dot, no name before the marker, a suffix of another
        // length or alphabet, something after the suffix.
        {"settings.json.tmp-a1b2c3d4e5", std::chrono::hours(1), true},
        {"..tmp-a1b2c3d4e5", std::chrono::hours(1), true},
        {".settings.json.tmp-a1b2c3d4e", std::chrono::hours(1), true},
        {".settings.json.tmp-A1B2C3D4E5", std::chrono::hours(1), true},
        {".settings.json.tmp-a1b2c3d4e5.bak", std::chrono::hours(1), true},
        {"settings.json.unreadable-1700000000", std::chrono::hours(1), true},
        {"notes.json", std::chrono::hours(1), true},
    };
    for (const auto& entry : entries) {
        std::ofstream(dir / entry.name) << "data";
        fs::last_write_time(dir / entry.name, now - entry.age);
    }
    // A folder that happens to be named like a temporary is not a file we wrote.
    fs::create_directory(dir / ".cache.json.tmp-abcdefghij");
    fs::last_write_time(dir / ".cache.json.tmp-abcdefghij", now - std::chrono::hours(1));

    writeFileAtomically(dir / "settings.json", "new");

    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(fs::exists(dir / entry.name), entry.survives);
    }
    EXPECT_TRUE(fs::is_directory(dir / ".cache.json.tmp-abcdefghij"));
    EXPECT_EQ(readFileIfExists(dir / "settings.json"), "new");
}

TEST(AtomicFile, AFolderIsCleanedByItsFirstWriteOnly) {
    TempDir dir;
    writeFileAtomically(dir / "first.json", "1");
    const fs::path stale = dir / ".first.json.tmp-a1b2c3d4e5";
    std::ofstream(stale) << "data";
    fs::last_write_time(stale, fs::file_time_type::clock::now() - staleTemporaryAge - std::chrono::minutes(1));

    writeFileAtomically(dir / "second.json", "2");

    EXPECT_TRUE(fs::exists(stale)) << "the folder was listed again by a later write of the same run";
}

TEST(AtomicFile, StaleTemporariesAreRemovedWithoutAWriteAndOtherFoldersAreLeftAlone) {
    TempDir dir;
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::create_directories(dir / "cache/inner");
    for (const char* name : {"cache/.drill-1.json.tmp-abcdefghij", "cache/inner/.drill-2.json.tmp-abcdefghij"}) {
        std::ofstream(dir / name) << "data";
        fs::last_write_time(dir / name, old);
    }

    removeStaleTemporaries(dir / "cache");
    removeStaleTemporaries(dir / "missing");  // a folder that does not exist is no failure

    EXPECT_FALSE(fs::exists(dir / "cache/.drill-1.json.tmp-abcdefghij"));
    EXPECT_TRUE(fs::exists(dir / "cache/inner/.drill-2.json.tmp-abcdefghij")) << "only the folder itself is cleaned";
}
