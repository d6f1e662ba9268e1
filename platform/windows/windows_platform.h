// What the Windows side of the platform layer needs from the module entry.
#pragma once

// Called once by the entry routine at process attach; PlatformModuleHandle()
// answers this value from then on.
void WindowsRecordModuleHandle(void* instance);
