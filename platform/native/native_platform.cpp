// Native side of the platform layer: the C heap and POSIX file descriptors.
#include <stdlib.h>
#include <unistd.h>

#include "platform/native/native_platform_controls.h"
#include "platform/platform.h"

namespace {
int64_t allocationsBeforeFailure = -1;
uint64_t allocationCount = 0;
}  // namespace

void NativeFailAllocationsAfter(int64_t successes) { allocationsBeforeFailure = successes; }
uint64_t NativeAllocationCount() { return allocationCount; }

void* PlatformAllocate(size_t size) {
    if (allocationsBeforeFailure == 0) return nullptr;
    if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
    void* block = malloc(size);
    if (block != nullptr) ++allocationCount;
    return block;
}

void PlatformRelease(void* block) { free(block); }

// A native program is not a loaded module: it has no handle of its own to give.
void* PlatformModuleHandle() { return nullptr; }

int32_t PlatformWriteFile(int32_t handle, const void* data, uint32_t size, uint32_t* moved) {
    *moved = 0;
    ssize_t written = write(handle, data, size);
    if (written < 0) return 0;
    *moved = static_cast<uint32_t>(written);
    return 1;
}

int32_t PlatformReadFile(int32_t handle, void* data, uint32_t size, uint32_t* moved) {
    *moved = 0;
    ssize_t got = read(handle, data, size);
    if (got < 0) return 0;
    *moved = static_cast<uint32_t>(got);
    return 1;
}
