#pragma once

namespace zentor {

// Hands the heap's free pages back to the system. After a large piece of work the allocator
// keeps the memory it freed for the next allocations, so the process stays at the size of its
// peak; this gives back what is free now. Takes a moment on a large heap: call it off the UI
// thread, after the work and its temporaries are gone.
void returnFreedMemoryToSystem();

}  // namespace zentor
