// What the compiler expects of a C runtime, supplied without one: the module has
// no start-up code, no static constructors and imports no C runtime at all (its
// math is its own).
#include <stddef.h>

#include "platform/platform.h"

// Any code that uses floating point refers to this symbol; its value is unused.
extern "C" int _fltused = 0;

// Reached only if a pure virtual operation were called during construction or
// destruction of a value object, which the module never does: stop rather than run
// on with a garbage result.
extern "C" int __cdecl _purecall() { __builtin_trap(); }

// The global forms take the same process heap and return null when memory cannot
// be had. Objects handed to the host never come here: they use the noexcept
// operator new of PlatformAllocated, after which the compiler checks for null.
void* operator new(size_t size) { return PlatformAllocate(size); }
void* operator new[](size_t size) { return PlatformAllocate(size); }
void operator delete(void* block) noexcept { PlatformRelease(block); }
void operator delete[](void* block) noexcept { PlatformRelease(block); }
void operator delete(void* block, size_t) noexcept { PlatformRelease(block); }
void operator delete[](void* block, size_t) noexcept { PlatformRelease(block); }
