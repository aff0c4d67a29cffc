#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/BackgroundFileWriter.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zentor {
namespace {

namespace fs = std::filesystem;

// Holds the writer's first write until the test lets it go, so that changes can be made
// while a write is known to be running.
class WriteGate {
public:
    void waitUntilWriting() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return writing_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void enter() {
        std::unique_lock lock(mutex_);
        writing_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool writing_ = false;
    bool open_ = false;
};

TEST(BackgroundFileWriterTest, ABurstOfChangesJoinsTheNextWrite) {
    TempDir dir;
    std::mutex dataMutex;
    int value = 0;
    WriteGate gate;
    std::atomic<int> writes{0};
    BackgroundFileWriter writer(
        dir / "state.txt",
        [&] {
            std::lock_guard lock(dataMutex);
            return std::to_string(value);
        },
        {},
        [&](const fs::path& path, std::string_view text, const AtomicWriteOptions& options) {
            if (writes++ == 0) gate.enter();
            writeFileAtomically(path, text, options);
        });

    writer.changed();
    gate.waitUntilWriting();
    for (int i = 1; i <= 500; ++i) {
        {
            std::lock_guard lock(dataMutex);
            value = i;
        }
        writer.changed();
    }
    gate.open();
    ASSERT_TRUE(writer.flush());
    // The first write, then one for all 500 changes made while it ran.
    EXPECT_EQ(writes.load(), 2);
    EXPECT_EQ(writer.writesDone(), 2u);
    EXPECT_EQ(readFileIfExists(dir / "state.txt"), "500");
    // Nothing pending: a flush writes nothing more.
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(writes.load(), 2);
}

TEST(BackgroundFileWriterTest, DefaultsHoldTheLastValuesAfterFlush) {
    TempDir dir;
    const fs::path file = dir / "defaults.json";
    JsonFileDefaults defaults(file);
    for (int i = 0; i <= 1000; ++i) {
        defaults.set("rules.targetRank", i % 10);
        defaults.set("raise.stepPercent", i);
        // Reads see a change at once, written or not.
        ASSERT_EQ(defaults.value("raise.stepPercent"), nlohmann::json(i));
    }
    defaults.remove("raise.stepPercent");
    ASSERT_TRUE(defaults.flush());
    EXPECT_LT(defaults.writesDone(), 1000u);
    JsonFileDefaults reopened(file);
    EXPECT_EQ(reopened.value("rules.targetRank"), nlohmann::json(0));
    EXPECT_FALSE(reopened.value("raise.stepPercent"));
}

TEST(BackgroundFileWriterTest, AFailedWriteKeepsTheValuesAndWritesThemOnceItCan) {
    TempDir dir;
    // The folder's path is taken by a file, so no write can succeed.
    const fs::path folder = dir / "settings";
    writeFileAtomically(folder, "in the way");
    const fs::path file = folder / "defaults.json";
    {
        JsonFileDefaults defaults(file);
        defaults.set("rules.targetRank", 3);
        defaults.set("zentorLookChoice", "bold");
        EXPECT_FALSE(defaults.flush());
        EXPECT_EQ(defaults.writesDone(), 0u);
        EXPECT_EQ(defaults.value("rules.targetRank"), nlohmann::json(3));

        fs::remove(folder);
        // The next change writes everything kept so far.
        defaults.set("raise.stepPercent", 15);
        EXPECT_TRUE(defaults.flush());
    }
    JsonFileDefaults reopened(file);
    EXPECT_EQ(reopened.value("rules.targetRank"), nlohmann::json(3));
    EXPECT_EQ(reopened.value("zentorLookChoice"), nlohmann::json("bold"));
    EXPECT_EQ(reopened.value("raise.stepPercent"), nlohmann::json(15));
}

TEST(BackgroundFileWriterTest, AFlushRetriesAFailedWriteWithoutAChange) {
    TempDir dir;
    const fs::path folder = dir / "settings";
    writeFileAtomically(folder, "in the way");
    const fs::path file = folder / "defaults.json";
    {
        JsonFileDefaults defaults(file);
        defaults.set("rules.minPopularity", 4);
        EXPECT_FALSE(defaults.flush());
        fs::remove(folder);
        EXPECT_TRUE(defaults.flush());
    }
    EXPECT_EQ(JsonFileDefaults(file).value("rules.minPopularity"), nlohmann::json(4));
}

TEST(BackgroundFileWriterTest, SetsFromTwoThreadsLoseNothing) {
    TempDir dir;
    const fs::path file = dir / "defaults.json";
    {
        JsonFileDefaults defaults(file);
        auto setMany = [&](const std::string& prefix) {
            for (int i = 0; i < 300; ++i) defaults.set(prefix + std::to_string(i), i);
        };
        std::thread first(setMany, "a.");
        std::thread second(setMany, "b.");
        first.join();
        second.join();
        // No flush: the destructor writes what is pending.
    }
    JsonFileDefaults reopened(file);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(reopened.value("a." + std::to_string(i)), nlohmann::json(i)) << i;
        ASSERT_EQ(reopened.value("b." + std::to_string(i)), nlohmann::json(i)) << i;
    }
}

}  // namespace
}  // namespace zentor
