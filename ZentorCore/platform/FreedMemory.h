#pragma once

#include <memory>

namespace zentor {

// How the allocator treats memory freed during and after a large piece of work (a rank check
// reads hundreds of megabytes of answers on several threads).
//
// While the work loads, glibc's own adaptive bars serve best: blocks freed by one page's parse
// are reused by the next, and its threshold for mapping a block on its own rises as large
// blocks are freed, so answer bodies and row vectors do not each take fresh pages (first-touch
// page faults, then munmap). But with those bars a worker thread's heap is shrunk only when
// tens of megabytes are free at its end, and malloc_trim never shrinks one: once the work's
// data is freed, each worker's heap would stay resident at its peak. So the work calls
// keepFreedMemoryWhileLoading() when it starts and giveFreedMemoryBackPromptly() just before
// its data is freed; returnFreedMemoryToSystem() then hands back what is left in the heaps.
// Process-wide: a work started while another is freeing only delays that one's giving back.
//
// What the lowered bar does not reach: a loading thread frees most of what it read while it
// still loads, under the high bar, so its heap keeps a free top of up to tens of megabytes;
// once the thread has ended nothing frees there again, and malloc_trim hands back only the
// free blocks inside a thread's heap, not its top. returnFreedMemoryToSystem() therefore also
// starts a few short threads at once: a new thread takes a heap an ended one left, and a block
// it takes from that heap's top and frees again shrinks the heap under the lowered bar. (A cap
// on the number of heaps would give that memory back as well, but the window's thread would
// then share its heap with the workers and wait for them as they free.)

// Lets the heaps keep what is freed for reuse, as glibc's adaptive bars would. Does nothing
// until giveFreedMemoryBackPromptly() has lowered the bar.
void keepFreedMemoryWhileLoading();

// The top of a heap goes back to the system as it is freed, once 1 MiB is free there. Setting
// a bar ends glibc's adapting: the threshold for mapping a block on its own stays where the
// work's large blocks raised it.
void giveFreedMemoryBackPromptly();

// Hands the heap's free pages back to the system, the free tops of the heaps that ended
// threads left included (see above). After a large piece of work the allocator keeps the
// memory it freed for the next allocations, so the process stays at the size of its peak; this
// gives back what is free now. Takes a moment on a large heap and starts threads: call it off
// the UI thread, after the work and its temporaries are gone.
//
// Only what is free when it runs goes back: a page freed a moment later (by a job that writes
// a copy of the work's result to disk, say, whose temporaries are several times the result)
// stays resident until the next trim. So work that frees much in several jobs at once trims
// once, after the last of them: see returnFreedMemoryOnceAllLetGo().
void returnFreedMemoryToSystem();

// A hold on giving the freed heap back: when the last copy is dropped, that thread runs
// returnFreedMemoryToSystem(). Hand a copy to each job that frees much and drop it there, on a
// worker, when the job's temporaries are gone; a copy dropped on the UI thread would trim there
// when it happens to be the last.
std::shared_ptr<const void> returnFreedMemoryOnceAllLetGo();

}  // namespace zentor
