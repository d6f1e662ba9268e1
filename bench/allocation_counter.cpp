/*
 * Replaces the global new and delete with malloc and free plus a counter, and reports that count
 * added to the platform layer's own.
 */
#include "bench/allocation_counter.h"

#include <stdlib.h>

#include <new>

#include "platform/native/native_platform_controls.h"

namespace {
uint64_t globalNewCount = 0;

void* CountedAllocate(size_t size) {
    ++globalNewCount;
    // malloc(0) may return null, which the next line would take for exhaustion, so an empty
    // request asks for one byte.
    void* block = malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}
}  // namespace

uint64_t HeapAllocationCount() { return globalNewCount + NativeAllocationCount(); }

void* operator new(size_t size) { return CountedAllocate(size); }
void* operator new[](size_t size) { return CountedAllocate(size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
