// The five functions the host looks up by name to learn what the module offers and
// to create its settings. Plain C names with the default (cdecl) convention.
#include <stdint.h>

#include "contract/host_contract.h"
#include "core/settings/movement_settings.h"
#include "platform/platform.h"
#include "platform/windows/win32_api.h"

using torvane::MovementSettings;
using torvane::MovementSettingsBase;

extern "C" int32_t GetNumberOfMvts() { return kMovementCount; }

// A size below 1 leaves no room even for the terminator, so the buffer is left as
// it was; otherwise the name is cut to fit and terminated.
extern "C" void GetMvtName(int32_t index, char* buffer, int32_t size) {
    if (index != 0 || size < 1) return;
    LoadStringA(PlatformModuleHandle(), kMovementNameString, buffer, size);
}

extern "C" uint32_t GetMvtID(int32_t index) { return index == 0 ? kMovementId : 0; }

// The host shows this icon in its editor; the module carries none, so Windows
// answers null, as it would for an icon that failed to load.
extern "C" void* GetMvtIcon(int32_t index) {
    if (index != 0) return nullptr;
    return LoadIconA(PlatformModuleHandle(), ResourceNumber(kMovementIcon));
}

extern "C" MovementSettingsBase* CreateMvt(uint32_t id) {
    if (id != kMovementId) return nullptr;
    return new MovementSettings;
}
