#include "ZentorCore/platform/FreedMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zentor {
namespace {

constexpr std::size_t MiB = 1024 * 1024;

// Allocates 16 MiB in small blocks on this thread's heap and frees them again, newest first,
// so that they join the free space at the heap's top. Returns how much of the top the heap
// then keeps instead of handing it back to the system.
std::size_t keptAfterLoadAndFree() {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 4096; ++i) {
        blocks.emplace_back(new char[4096]);
        blocks.back()[0] = char(i);  // touched, as real data would be
    }
    while (!blocks.empty()) blocks.pop_back();
    return mallinfo2().keepcost;
}

// While a large piece of work loads, what it frees stays in the heap for its next pages; once
// the bar is lowered, freeing hands the heap's top back at once. Each order of the two calls
// holds, as a second check after a first one would see it.
TEST(FreedMemory, HeapsKeepFreedMemoryWhileLoadingAndGiveItBackOnceLowered) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own allocator replaces glibc's heap and its settings";
#endif
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        keepFreedMemoryWhileLoading();
        giveFreedMemoryBackPromptly();
        EXPECT_LT(keptAfterLoadAndFree(), 2 * MiB);
        keepFreedMemoryWhileLoading();
        EXPECT_GT(keptAfterLoadAndFree(), 8 * MiB);
    }
    giveFreedMemoryBackPromptly();
    returnFreedMemoryToSystem();
}

// Several jobs free a large work's temporaries: the heap is trimmed when the last of them lets
// go of its hold, not before, so that what the others free later goes back too.
TEST(FreedMemory, TheHeapIsTrimmedWhenTheLastHoldIsLetGo) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own allocator replaces glibc's heap and its settings";
#endif
    giveFreedMemoryBackPromptly();
    keepFreedMemoryWhileLoading();
    std::shared_ptr<const void> first = returnFreedMemoryOnceAllLetGo();
    std::shared_ptr<const void> second = first;
    EXPECT_GT(keptAfterLoadAndFree(), 8 * MiB);
    first.reset();
    EXPECT_GT(mallinfo2().keepcost, 8 * MiB) << "another job still holds";
    second.reset();
    EXPECT_LT(mallinfo2().keepcost, 2 * MiB);
    giveFreedMemoryBackPromptly();
}

long long residentBytes() {
    long long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// A loading thread frees what it read under the keeping bar and ends; its heap, with the free
// top, waits for the next thread. The trim after the work hands that top back too.
TEST(FreedMemory, TheHeapOfAnEndedLoadingThreadGoesBackWithTheTrim) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own allocator replaces glibc's heap and its settings";
#endif
    giveFreedMemoryBackPromptly();
    keepFreedMemoryWhileLoading();
    returnFreedMemoryToSystem();
    const long long before = residentBytes();
    std::thread([] {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 8192; ++i) {
            blocks.emplace_back(new char[4096]);
            std::memset(blocks.back().get(), i, 4096);
        }
    }).join();
    EXPECT_GT(residentBytes() - before, static_cast<long long>(24 * MiB)) << "the ended thread's heap keeps its top";
    giveFreedMemoryBackPromptly();
    returnFreedMemoryToSystem();
    EXPECT_LT(residentBytes() - before, static_cast<long long>(8 * MiB));
}

}  // namespace
}  // namespace zentor
