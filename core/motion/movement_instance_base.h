// The run-time interface the host calls for each moving object. The slot order of
// these virtual operations is the host's contract: never reorder, insert or remove
// one. The slot numbers are those of contract/host_contract.toml (the destructor
// is slot 0, then one per declaration); tests check this order against it. Slots
// without a name of their own are called Reserved<slot>.
#pragma once
#include <stdint.h>

#include "platform/platform.h"
#include "torvane/host_interface.h"

namespace torvane {

class MovementSettingsBase;

class MovementInstanceBase : public PlatformAllocated {
public:
    virtual ~MovementInstanceBase() = default;
    virtual void Initialise(MovementSettingsBase*, HostObject*) {}
    virtual void Destroy();  // ignores a null object: see destroy.cpp
    virtual int32_t Reserved3() { return 1; }
    virtual int32_t StepFrame(HostObject*) { return 0; }
    virtual void PlaceAt(HostObject*, int32_t, int32_t) {}
    virtual void PlaceAtX(HostObject*, int32_t) {}
    virtual void PlaceAtY(HostObject*, int32_t) {}
    virtual void Halt(HostObject*, int32_t) {}
    virtual void BounceBack(HostObject*, int32_t) {}
    virtual void ReverseVelocity(HostObject*) {}
    virtual void Resume(HostObject*) {}
    virtual void ApplySpeed(HostObject*, int32_t) {}
    virtual void Reserved13(HostObject*, int32_t) {}
    virtual void ApplyDirection(HostObject*, int32_t) {}
    virtual void Reserved15(HostObject*, int32_t) {}
    virtual void ApplyDeceleration(HostObject*, int32_t) {}
    virtual void ApplyRotationSpeed(HostObject*, int32_t) {}
    virtual void Reserved18(HostObject*, int32_t) {}
    virtual void ApplyGravityStrength(HostObject*, int32_t) {}
    virtual int32_t Reserved20(HostObject*, int32_t, int32_t) { return 0; }
    virtual int32_t ControlEntry(HostObject*, int32_t, int32_t) { return 0; }
    virtual int32_t QuerySpeed(HostObject*) { return 0; }
    virtual int32_t QueryThrust(HostObject*) { return 0; }
    virtual int32_t QueryDeceleration(HostObject*) { return 0; }
    virtual int32_t QueryGravityStrength(HostObject*) { return 0; }
};

}  // namespace torvane
