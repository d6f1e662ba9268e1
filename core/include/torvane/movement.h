// The movement as a host holds it, for the hosts outside the core (the tools'
// stand-in host, the host scripts' replay, the tuning's flights): settings and
// instances are the module's own objects, reached only through these functions.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "torvane/host_interface.h"
#include "torvane/settings.h"

namespace torvane {

class MovementSettingsBase;
class MovementInstanceBase;

// New settings with the contract's defaults, as the module gives them to the
// host; null when memory cannot be had.
MovementSettingsBase* NewMovementSettings();
// The host's LoadBlock: 1 when the settings took the block, 0 when they refused it
// (a wrong size or version byte) and kept what they had.
int32_t LoadSettingsBlock(MovementSettingsBase& settings, const uint8_t* block, int32_t size);
// An instance of `settings`, initialised on `object` as the host does when the
// object appears; null when memory cannot be had.
MovementInstanceBase* NewMovementInstance(MovementSettingsBase& settings, HostObject* object);
// Each ended with its own Destroy, as the host ends them; null is ignored.
void DestroyMovement(MovementSettingsBase* settings);
void DestroyMovement(MovementInstanceBase* instance);
// For std::unique_ptr in the tools.
struct MovementDeleter {
    void operator()(MovementSettingsBase* settings) const { DestroyMovement(settings); }
    void operator()(MovementInstanceBase* instance) const { DestroyMovement(instance); }
};

// Room for one instance held by value, for a host that flies many short flights
// without asking for memory.
struct InstanceStorage {
    alignas(8) unsigned char bytes[128];
};
// An instance of `settings` made in `storage` (whatever was there is dropped) and
// initialised on `object`; it lives as long as the storage and needs no Destroy.
MovementInstanceBase& PlaceMovementInstance(InstanceStorage* storage, const Settings& settings, HostObject* object);

// One host frame of the instance: its StepFrame.
int32_t StepFrame(MovementInstanceBase& instance, HostObject* object);
// The instance operation in `slot` (kFirstOperationSlot..kLastOperationSlot, the
// contract's), with its parameters; an operation without a result answers 0.
int32_t CallInstanceOperation(MovementInstanceBase& instance, int32_t slot, HostObject* object,
                              const int32_t* parameters);

}  // namespace torvane
