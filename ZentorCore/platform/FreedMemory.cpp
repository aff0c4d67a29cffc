#include "ZentorCore/platform/FreedMemory.h"

#include <atomic>
#include <malloc.h>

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

void returnFreedMemoryToSystem() { malloc_trim(0); }

std::shared_ptr<const void> returnFreedMemoryOnceAllLetGo() {
    struct TrimWhenDropped {
        ~TrimWhenDropped() { returnFreedMemoryToSystem(); }
    };
    return std::make_shared<const TrimWhenDropped>();
}

}  // namespace zentor
