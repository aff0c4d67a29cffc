/*
 * Checks that a file lock keeps a second holder waiting until the first is destroyed, and that a
 * lock which cannot be taken says so through held.
 */
#include "ZentorCore/platform/FileLock.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>

using namespace zentor;

TEST(FileLockTest, ASecondHolderWaitsUntilTheFirstLetsGo) {
    TempDir folder;
    const auto path = folder.path() / "app.lock";
    std::atomic<bool> trying{false};
    std::atomic<bool> firstDone{false};
    bool sawFirstDone = false;
    std::thread second;
    {
        const FileLock first(path);
        // The fatal checks come before the thread starts, because returning with a joinable thread
        // would end the program.
        ASSERT_TRUE(first.held());
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        second = std::thread([&] {
            trying = true;
            const FileLock again(path);
            EXPECT_TRUE(again.held());
            sawFirstDone = firstDone.load();
        });
        while (!trying) std::this_thread::yield();
        std::this_thread::yield();
        // Set before first is destroyed at the closing brace, so whoever gets the lock afterwards
        // must see true.
        firstDone = true;
    }
    second.join();
    EXPECT_TRUE(sawFirstDone) << "the second lock was held while the first still was";
}

TEST(FileLockTest, AFolderThatIsNotThereHoldsNothing) {
    TempDir folder;
    const FileLock lock(folder.path() / "missing" / "app.lock");
    EXPECT_FALSE(lock.held());
}
