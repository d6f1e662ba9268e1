// Test and tool controls of the native platform layer: injected allocation
// failures and an allocation counter.
#pragma once
#include <stdint.h>

// Makes the allocation after `successes` more successful ones fail, and every one
// after it until reset. A negative value turns failures off (the default).
void NativeFailAllocationsAfter(int64_t successes);

// Number of successful allocations since the process started.
uint64_t NativeAllocationCount();
