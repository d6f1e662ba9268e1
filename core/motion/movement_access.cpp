// The movement as hosts outside the core reach it (torvane/movement.h): each
// function is the host's own call on the module's objects.
#include "torvane/movement.h"

#include "core/motion/movement_instance.h"
#include "core/motion/operation_calls.h"
#include "core/settings/movement_settings.h"

namespace torvane {

// PlaceMovementInstance builds the instance directly in these bytes, so one that outgrew the 128
// bytes or their 8-byte alignment must stop the build.
static_assert(sizeof(MovementInstance) <= sizeof(InstanceStorage::bytes) &&
                  alignof(MovementInstance) <= alignof(InstanceStorage),
              "InstanceStorage must hold an instance");

MovementSettingsBase* NewMovementSettings() { return new MovementSettings; }

int32_t LoadSettingsBlock(MovementSettingsBase& settings, const uint8_t* block, int32_t size) {
    return settings.LoadBlock(block, size, 0);
}

// Initialise calls the host's pickDirection, so `object` must already be attached to a wired
// context. The caller owns the result and ends it with DestroyMovement.
MovementInstanceBase* NewMovementInstance(MovementSettingsBase& settings, HostObject* object) {
    MovementInstanceBase* instance = settings.CreateInstance();
    if (instance != nullptr) instance->Initialise(&settings, object);
    return instance;
}

void DestroyMovement(MovementSettingsBase* settings) {
    if (settings != nullptr) settings->Destroy();
}

void DestroyMovement(MovementInstanceBase* instance) {
    if (instance != nullptr) instance->Destroy();
}

MovementInstanceBase& PlaceMovementInstance(InstanceStorage* storage, const Settings& values, HostObject* object) {
    MovementSettings settings;
    // Assigns only the Settings part, the author's values; the rest of the MovementSettings object
    // stays as constructed.
    static_cast<Settings&>(settings) = values;
    MovementInstance* instance = new (storage->bytes) MovementInstance;
    instance->Initialise(&settings, object);
    return *instance;
}

int32_t StepFrame(MovementInstanceBase& instance, HostObject* object) { return instance.StepFrame(object); }

int32_t CallInstanceOperation(MovementInstanceBase& instance, int32_t slot, HostObject* object,
                              const int32_t* parameters) {
    // The table starts at kFirstOperationSlot, so that slot is entry 0. The check comes first
    // because any other slot would index outside the table.
    if (slot < kFirstOperationSlot || slot > kLastOperationSlot) return 0;
    return kOperationCalls[slot - kFirstOperationSlot](instance, object, parameters);
}

}  // namespace torvane
