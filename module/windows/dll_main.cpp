// The library entry routine. Windows calls it at process attach and detach and at
// every thread's start and end; only process attach does anything.
#include <stdint.h>

#include "platform/windows/windows_platform.h"

namespace {
constexpr uint32_t kProcessAttach = 1;
}

extern "C" int32_t __stdcall DllMain(void* instance, uint32_t reason, void*) {
    if (reason == kProcessAttach) WindowsRecordModuleHandle(instance);
    return 1;
}
