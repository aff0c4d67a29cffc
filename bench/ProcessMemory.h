#pragma once

// The process's memory as the allocator and the kernel count it, for any benchmark program
// (HeapMeter.h adds its own counting of allocations on top).

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

namespace ProcessMemory {

// The allocator's own count of the bytes in use (every arena, mapped blocks included), for
// every allocation of the process: C libraries' too.
inline long long liveHeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

// The process's resident memory now.
inline long long residentBytes() {
    long long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// The most the process has had resident since it started (the kernel's high-water mark).
inline long long residentPeakBytes() {
    long long kib = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%lld", &kib) == 1) break;
        }
        std::fclose(status);
    }
    return kib * 1024;
}

}  // namespace ProcessMemory
