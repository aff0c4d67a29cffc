#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "ZentorCore/platform/AtomicFile.h"
#include "support/TempDir.h"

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
