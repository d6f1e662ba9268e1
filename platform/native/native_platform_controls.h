// Test and tool controls of the native platform layer: injected allocation
// failures, an allocation counter, and a settable module handle.
#pragma once
#include <stdint.h>

// Makes the allocation after `successes` more successful ones fail, and every one
// after it until reset. A negative value turns failures off (the default).
void NativeFailAllocationsAfter(int64_t successes);

// Number of successful allocations since the process started.
uint64_t NativeAllocationCount();

// The value ModuleHandle() reports on the native build.
void NativeSetModuleHandle(void* handle);
