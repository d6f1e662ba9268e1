// The settings interface the host calls. The slot order of these virtual
// operations is the host's contract: never reorder, insert or remove one. Slots
// without a name of their own are called Reserved<slot>.
#pragma once
#include <stdint.h>

#include "platform/platform.h"

namespace torvane {

class ValueBase;
class MovementInstanceBase;

class MovementSettingsBase : public PlatformAllocated {
public:
    virtual ~MovementSettingsBase() = default;
    virtual void Reserved1() {}
    virtual void Destroy();  // ignores a null object: see destroy.cpp
    virtual void* ModuleHandle() { return nullptr; }
    virtual int32_t Reserved4(int32_t, int32_t) { return 0; }
    virtual MovementSettingsBase* Clone() { return nullptr; }
    virtual int32_t IsSame(MovementSettingsBase*) { return 0; }
    virtual int32_t Reserved7() { return 1; }
    virtual void Reserved8(int32_t, int32_t) {}
    virtual void Reserved9(int32_t) {}
    virtual ValueBase* NewValue(int32_t, int32_t) { return nullptr; }
    virtual void Reserved11(int32_t, int32_t, int32_t) {}
    virtual int32_t Reserved12(int32_t, int32_t) { return 0; }
    virtual void Reserved13(int32_t, int32_t, int32_t) {}
    virtual int32_t Reserved14(int32_t, int32_t) { return 1; }
    virtual int32_t Reserved15(int32_t, int32_t) { return 0; }
    virtual int32_t Reserved16(int32_t, int32_t) { return 0; }
    virtual void Reserved17(int32_t, int32_t, int32_t) {}
    virtual int32_t SupportsAction(int32_t) { return 1; }
    virtual int32_t GetPlayer() { return 0; }
    virtual void SetPlayer(int32_t) {}
    virtual int32_t Reserved21() { return 1; }
    virtual uint32_t InitialDirections() { return 0; }
    virtual int32_t LoadBlock(const uint8_t*, int32_t, int32_t) { return 0; }
    virtual int32_t Reserved24(int32_t, int32_t, int32_t) { return 0; }
    virtual MovementInstanceBase* CreateInstance() { return nullptr; }
};

}  // namespace torvane
