#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_THREAD__)
#define ZENTOR_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZENTOR_THREAD_SANITIZER 1
#endif
#endif

#ifdef ZENTOR_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace zentor {

// ThreadSanitizer sees the locks and atomics of code built with it, not those inside Qt (which
// is not), so it takes work that one thread hands another through Qt's pool and event queues
// for a race. Such work is marked at its own address: handOffSent() on the sending thread once
// the work is complete, handOffReceived() on the receiving thread before any of it is read.
// What the sender did before then happens before what the receiver does after. Nothing in
// other builds.
inline void handOffSent([[maybe_unused]] const void* work) {
#ifdef ZENTOR_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(work));
#endif
}

inline void handOffReceived([[maybe_unused]] const void* work) {
#ifdef ZENTOR_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(work));
#endif
}

// A block whose allocation ThreadSanitizer does not count as written by this thread, for work
// that code of others reads a little of before the hand-off is received (Qt's event filters read
// the type of every event on its way). What is then constructed in it is counted as usual.
inline void* allocateForHandOff(std::size_t size) {
#ifdef ZENTOR_THREAD_SANITIZER
    __tsan_ignore_thread_begin();
    void* block = ::operator new(size);
    __tsan_ignore_thread_end();
    return block;
#else
    return ::operator new(size);
#endif
}

}  // namespace zentor
