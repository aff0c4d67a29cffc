#pragma once

#include "ZentorCore/platform/ThreadSignalStack.h"

#include <future>
#include <utility>

namespace zentor {

// Runs `work` on a thread of its own, as std::async(std::launch::async, ...) does, after giving
// that thread its alternate signal stack so a crash on it still reaches the crash handler.
template <typename Work>
auto startThreadTask(Work work) {
    return std::async(std::launch::async, [work = std::move(work)]() mutable {
        useAlternateSignalStack();
        return work();
    });
}

}  // namespace zentor
