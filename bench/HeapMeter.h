#pragma once

// Heap accounting for a benchmark program: bytes in use now and the most since the last reset.
// Include it in exactly one source file of a program: it replaces the global operator new and
// delete. Counting is on while `HeapMeter::metering` is true; the shared counters slow every
// allocation, so a benchmark may switch them off while it times.

#include "ProcessMemory.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace HeapMeter {

inline std::atomic<bool> metering{true};
inline std::atomic<long long> inUse{0};
inline std::atomic<long long> peak{0};

inline void noteAllocation(void* pointer) {
    if (pointer == nullptr || !metering.load(std::memory_order_relaxed)) return;
    const auto size = static_cast<long long>(malloc_usable_size(pointer));
    const long long now = inUse.fetch_add(size) + size;
    long long seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {}
}

// Starts a new peak from what is in use now and returns that baseline.
inline long long resetPeak() {
    const long long baseline = inUse.load();
    peak.store(baseline);
    return baseline;
}

using ProcessMemory::liveHeapBytes;
using ProcessMemory::residentBytes;

}  // namespace HeapMeter

void* operator new(std::size_t size) {
    void* pointer = std::malloc(size == 0 ? 1 : size);
    if (pointer == nullptr) throw std::bad_alloc();
    HeapMeter::noteAllocation(pointer);
    return pointer;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* pointer) noexcept {
    if (pointer == nullptr) return;
    if (HeapMeter::metering.load(std::memory_order_relaxed)) {
        HeapMeter::inUse.fetch_sub(static_cast<long long>(malloc_usable_size(pointer)));
    }
    std::free(pointer);
}
void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { operator delete(pointer); }
