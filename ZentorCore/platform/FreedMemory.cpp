#include "ZentorCore/platform/FreedMemory.h"

#include <malloc.h>

namespace zentor {

void giveFreedMemoryBackPromptly() {
    // glibc's defaults start at 128 KiB for both bars and raise them (up to 32 MiB) as large
    // blocks are freed; setting them fixes them. Blocks of 128 KiB and more (a check's answer
    // bodies, a table's rows) are mapped on their own and unmapped when freed; the top of a
    // heap is handed back once 1 MiB is free there. Smaller blocks stay in the heaps until
    // returnFreedMemoryToSystem().
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
}

void returnFreedMemoryToSystem() { malloc_trim(0); }

}  // namespace zentor
