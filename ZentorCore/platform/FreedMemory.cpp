#include "ZentorCore/platform/FreedMemory.h"

#include <malloc.h>

namespace zentor {

void giveFreedMemoryBackPromptly() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
}

void returnFreedMemoryToSystem() { malloc_trim(0); }

}  // namespace zentor
