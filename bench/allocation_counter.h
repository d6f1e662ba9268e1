// Heap allocations made so far, by both roads the process has: the platform layer
// that the core's objects use, and the global operator new (replaced in this
// binary to count), which any stray std:: container or new-expression would use.
#pragma once
#include <stdint.h>

uint64_t HeapAllocationCount();
