#include "ZentorCore/platform/FreedMemory.h"

#include <atomic>
#include <barrier>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <thread>
#include <vector>

namespace zentor {

namespace {

// Once any bar is set glibc stops adapting, so after the first lowering the keeping bar is
// set by hand: the highest trim bar glibc's adapting reaches on 64-bit (twice its largest
// mapping threshold of 32 MiB).
constexpr int keptTrimThreshold = 64 * 1024 * 1024;
constexpr int promptTrimThreshold = 1024 * 1024;

std::atomic<bool> lowered{false};

}  // namespace

void keepFreedMemoryWhileLoading() {
    if (lowered.load()) mallopt(M_TRIM_THRESHOLD, keptTrimThreshold);
}

void giveFreedMemoryBackPromptly() {
    lowered.store(true);
    mallopt(M_TRIM_THRESHOLD, promptTrimThreshold);
}

namespace {

// Threads that have ended leave their heaps to the next threads that start, and malloc_trim
// hands back only the free blocks inside a thread's heap, never its free top: a heap shrinks
// only when a block in it is freed next to the top. Threads started together each take a heap
// of their own, the ones left over first; each takes a block from its heap's top and frees it,
// which shrinks that heap under the current bar. More threads than heaps left over only make
// heaps of their own, which shrink the same way.
void shrinkLeftOverHeaps() {
    constexpr std::ptrdiff_t threads = 8;
    // Below the smallest threshold for mapping a block on its own (128 KiB), above glibc's
    // bar for shrinking on a free (64 KiB).
    constexpr std::size_t block = 96 * 1024;
    std::barrier together(threads);
    std::vector<std::jthread> started;
    started.reserve(threads);
    for (std::ptrdiff_t i = 0; i < threads; ++i) {
        started.emplace_back([&together] {
            together.arrive_and_wait();  // every thread holds a heap before any ends
            if (void* taken = std::malloc(block)) {
                static_cast<volatile char*>(taken)[0] = 0;
                std::free(taken);
            }
            together.arrive_and_wait();
        });
    }
}

}  // namespace

void returnFreedMemoryToSystem() {
    malloc_trim(0);
    shrinkLeftOverHeaps();
}

std::shared_ptr<const void> returnFreedMemoryOnceAllLetGo() {
    struct TrimWhenDropped {
        ~TrimWhenDropped() { returnFreedMemoryToSystem(); }
    };
    return std::make_shared<const TrimWhenDropped>();
}

}  // namespace zentor
