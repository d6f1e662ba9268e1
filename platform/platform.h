// The few services the core needs from the system it runs on: memory, the module
// handle and synchronous file I/O. Each platform (native, Windows, WebAssembly)
// provides these functions in a file of its own; the core never looks past them.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Returns null when memory cannot be had; never throws, never aborts.
void* PlatformAllocate(size_t size);
void PlatformRelease(void* block);

// The module's instance handle (null natively unless a test sets one).
void* PlatformModuleHandle();

// One synchronous write or read at the file's current position. `handle` is the
// caller's file handle as the control entry receives it. Both return nonzero on
// success and store the number of bytes moved in `*moved`.
int32_t PlatformWriteFile(int32_t handle, const void* data, uint32_t size, uint32_t* moved);
int32_t PlatformReadFile(int32_t handle, void* data, uint32_t size, uint32_t* moved);

// Base for every object the module hands to the host: allocation goes through the
// platform, and a failed allocation makes the new-expression yield null.
struct PlatformAllocated {
    static void* operator new(size_t size) noexcept { return PlatformAllocate(size); }
    static void operator delete(void* block) noexcept { PlatformRelease(block); }
};
