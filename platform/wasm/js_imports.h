// Routines the page supplies to the WebAssembly module. The math routines cos,
// sin, acos and modf are imported too, under their C names, because the compiler
// calls them by those names (see imports.txt).
#pragma once
#include <stdint.h>

#define TORVANE_IMPORT(module, name) __attribute__((import_module(module), import_name(name)))

struct HostObject;

extern "C" {
// The host's four routines, answered by the page for the object at `object`.
TORVANE_IMPORT("host", "reportMotionState") int32_t JsReportMotionState(HostObject* object, int32_t code);
TORVANE_IMPORT("host", "pickDirection") int32_t JsPickDirection(HostObject* object, uint32_t mask);
TORVANE_IMPORT("host", "resolveBouncePosition")
int32_t JsResolveBouncePosition(HostObject* object, int32_t x, int32_t y, int32_t first, int32_t second,
                                int32_t zero, int32_t one, int32_t* outX, int32_t* outY);
TORVANE_IMPORT("host", "finishMove") int32_t JsFinishMove(HostObject* object);

// One synchronous write or read on a file of the page's file table; both return
// nonzero on success and store the bytes moved in *moved.
TORVANE_IMPORT("file", "write") int32_t JsFileWrite(int32_t handle, const void* data, uint32_t size, uint32_t* moved);
TORVANE_IMPORT("file", "read") int32_t JsFileRead(int32_t handle, void* data, uint32_t size, uint32_t* moved);
}
