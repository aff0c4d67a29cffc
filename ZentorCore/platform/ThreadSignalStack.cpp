#include "ZentorCore/platform/ThreadSignalStack.h"

#include <cstddef>
#include <memory>
#include <signal.h>

namespace zentor {

namespace {

// Room for the crash handler's buffers and the unwinder, as on the main thread.
constexpr std::size_t threadSignalStackSize = 64 * 1024;

// The stack of one thread: taken off the thread before it is freed, so that a signal late in the
// thread's end never lands on freed memory.
class ThreadSignalStack {
public:
    ThreadSignalStack() {
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
        memory_ = std::make_unique<char[]>(threadSignalStackSize);
        stack_t stack{};
        stack.ss_sp = memory_.get();
        stack.ss_size = threadSignalStackSize;
        if (::sigaltstack(&stack, nullptr) != 0) memory_.reset();
    }

    ~ThreadSignalStack() {
        if (!memory_) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
    }

    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

private:
    std::unique_ptr<char[]> memory_;
};

}  // namespace

void useAlternateSignalStack() { thread_local ThreadSignalStack stack; }

}  // namespace zentor
