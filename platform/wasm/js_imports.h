// Routines the page supplies to the WebAssembly module for the platform layer:
// file I/O on its file table. Besides these and the host's routines the module
// imports nothing: its math is its own.
#pragma once
#include <stdint.h>

#define TORVANE_IMPORT(module, name) __attribute__((import_module(module), import_name(name)))

extern "C" {
// One synchronous write or read on a file of the page's file table; both return
// nonzero on success and store the bytes moved in *moved.
TORVANE_IMPORT("file", "write") int32_t JsFileWrite(int32_t handle, const void* data, uint32_t size, uint32_t* moved);
TORVANE_IMPORT("file", "read") int32_t JsFileRead(int32_t handle, void* data, uint32_t size, uint32_t* moved);
}
