#include "ZentorCore/platform/BackgroundFileWriter.h"
#include "ZentorCore/platform/BoundedParallel.h"
#include "ZentorCore/platform/ThreadSignalStack.h"
#include "ZentorCore/platform/ThreadTask.h"
#include "helpers/AlternateSignalStack.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <signal.h>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zentor {
namespace {

using test::hasAlternateSignalStack;

TEST(ThreadSignalStack, AThreadGetsOneOfItsOwnOnceAndKeepsIt) {
    void* first = nullptr;
    void* again = nullptr;
    bool before = true;
    std::thread([&] {
        before = hasAlternateSignalStack();
        useAlternateSignalStack();
        stack_t current{};
        ::sigaltstack(nullptr, &current);
        first = current.ss_sp;
        useAlternateSignalStack();
        ::sigaltstack(nullptr, &current);
        again = current.ss_sp;
    }).join();
    EXPECT_FALSE(before) << "a new thread starts without one";
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(again, first);

    void* other = nullptr;
    std::thread([&] {
        useAlternateSignalStack();
        stack_t current{};
        ::sigaltstack(nullptr, &current);
        other = current.ss_sp;
    }).join();
    EXPECT_NE(other, nullptr);
}

TEST(ThreadSignalStack, EveryThreadOfTheParallelLoopsTheFileWriterAndTheTasksHasOne) {
    const std::vector<int> items = {1, 2, 3, 4, 5, 6};
    const auto mapped = boundedParallelMap(items, 3, [](int, std::stop_token) { return hasAlternateSignalStack(); });
    EXPECT_EQ(mapped, std::vector<bool>(items.size(), true));

    std::vector<bool> finished;
    boundedParallelAsEachFinishes(
        items, 3, [](int, std::stop_token) { return hasAlternateSignalStack(); },
        [&](bool has) { finished.push_back(has); });
    EXPECT_EQ(finished, std::vector<bool>(items.size(), true));

    TempDir dir;
    std::atomic<bool> writerHasOne{false};
    {
        BackgroundFileWriter writer(
            dir / "file", [] { return std::string("x"); }, AtomicWriteOptions{},
            [&](const std::filesystem::path&, std::string_view, const AtomicWriteOptions&) {
                writerHasOne = hasAlternateSignalStack();
            });
        writer.changed();
        writer.flush();
    }
    EXPECT_TRUE(writerHasOne.load());

    auto task = startThreadTask([] { return std::make_pair(hasAlternateSignalStack(), std::this_thread::get_id()); });
    const auto [taskHasOne, taskThread] = task.get();
    EXPECT_TRUE(taskHasOne);
    EXPECT_NE(taskThread, std::this_thread::get_id()) << "the task runs on a thread of its own";
}

}  // namespace
}  // namespace zentor
