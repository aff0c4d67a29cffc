#pragma once

namespace zentor {

// Sets the allocator to hand memory back to the system as it is freed. By default glibc
// raises its bars as the process frees large blocks: blocks up to tens of megabytes then come
// from the threads' heaps, and a worker thread's heap is shrunk only when more than twice
// that is free at its end (malloc_trim never shrinks one). After a rank check each worker's
// heap so stayed resident at its peak. With fixed bars (blocks of 128 KiB and more mapped on
// their own, heaps shrunk once 1 MiB is free at their end) the memory goes back as the check
// frees it. Process-wide; calling it again changes nothing.
void giveFreedMemoryBackPromptly();

// Hands the heap's free pages back to the system. After a large piece of work the allocator
// keeps the memory it freed for the next allocations, so the process stays at the size of its
// peak; this gives back what is free now. Takes a moment on a large heap: call it off the UI
// thread, after the work and its temporaries are gone.
void returnFreedMemoryToSystem();

}  // namespace zentor
