// Windows side of the platform layer: the process heap, the module handle and
// file I/O on the caller's HANDLE.
#include "platform/platform.h"
#include "platform/windows/win32_api.h"
#include "platform/windows/windows_platform.h"

namespace {
void* moduleHandle = nullptr;  // constant-initialised: no start-up code runs for it

void* AsHandle(int32_t handle) { return reinterpret_cast<void*>(static_cast<intptr_t>(handle)); }
}  // namespace

void WindowsRecordModuleHandle(void* instance) { moduleHandle = instance; }

void* PlatformModuleHandle() { return moduleHandle; }

void* PlatformAllocate(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }

void PlatformRelease(void* block) {
    if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

// One synchronous call each: no OVERLAPPED, at the file's current position.
int32_t PlatformWriteFile(int32_t handle, const void* data, uint32_t size, uint32_t* moved) {
    *moved = 0;
    return WriteFile(AsHandle(handle), data, size, moved, nullptr);
}

int32_t PlatformReadFile(int32_t handle, void* data, uint32_t size, uint32_t* moved) {
    *moved = 0;
    return ReadFile(AsHandle(handle), data, size, moved, nullptr);
}
