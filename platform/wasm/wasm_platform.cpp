// WebAssembly side of the platform layer, apart from memory: the module handle and
// file I/O, which the page provides on its own file table.
#include "platform/platform.h"
#include "platform/wasm/js_imports.h"

namespace {
// No library is loaded in a page; the module's handle is simply an address that
// belongs to it, so that it is never mistaken for "no handle".
char moduleIdentity;
}  // namespace

void* PlatformModuleHandle() { return &moduleIdentity; }

int32_t PlatformWriteFile(int32_t handle, const void* data, uint32_t size, uint32_t* moved) {
    *moved = 0;
    return JsFileWrite(handle, data, size, moved);
}

int32_t PlatformReadFile(int32_t handle, void* data, uint32_t size, uint32_t* moved) {
    *moved = 0;
    return JsFileRead(handle, data, size, moved);
}
