// The few Win32 functions the module calls, declared here rather than taken from a
// system header: the module is built without one. Each is imported from its DLL
// through the import libraries made from the .def files beside this header.
#pragma once
#include <stddef.h>
#include <stdint.h>

extern "C" {
// kernel32.dll
__declspec(dllimport) void* __stdcall GetProcessHeap();
__declspec(dllimport) void* __stdcall HeapAlloc(void* heap, uint32_t flags, size_t bytes);
__declspec(dllimport) int32_t __stdcall HeapFree(void* heap, uint32_t flags, void* block);
__declspec(dllimport) int32_t __stdcall WriteFile(void* file, const void* data, uint32_t size, uint32_t* written,
                                                  void* overlapped);
__declspec(dllimport) int32_t __stdcall ReadFile(void* file, void* data, uint32_t size, uint32_t* read,
                                                 void* overlapped);

// user32.dll
__declspec(dllimport) int32_t __stdcall LoadStringA(void* instance, uint32_t id, char* buffer, int32_t size);
__declspec(dllimport) void* __stdcall LoadIconA(void* instance, const char* name);
}

// A resource named by number rather than by string.
inline const char* ResourceNumber(uint16_t id) { return reinterpret_cast<const char*>(static_cast<uintptr_t>(id)); }
