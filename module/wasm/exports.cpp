// The C-style surface the page calls: settings, a host object in the module's
// memory, an instance on it, and the operations a host performs. Every export is
// a plain function of integers, doubles and addresses.
#include "core/motion/motion_state_record.h"
#include "core/motion/movement_instance.h"
#include "core/motion/operation_calls.h"
#include "core/settings/movement_settings.h"
#include "module/wasm/web_host.h"

using torvane::EncodeMotionState;
using torvane::EncodeSettingsBlock;
using torvane::HostObject;
using torvane::HostRunContext;
using torvane::MovementInstance;
using torvane::MovementInstanceBase;
using torvane::MovementSettings;
using torvane::kHostObjectFieldCount;
using torvane::kHostObjectFields;
using torvane::kOperationCalls;
using torvane::kOptionTimeScaled;

#define TORVANE_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

// Where the page puts a settings block or reads one back.
constexpr int32_t kTransferSize = 256;
uint8_t transfer[kTransferSize];

MovementInstance& Movement(MovementInstanceBase* instance) { return *static_cast<MovementInstance*>(instance); }

}  // namespace

// ---- Transfer buffer -----------------------------------------------------------

TORVANE_EXPORT(TransferBuffer) uint8_t* TransferBuffer() { return transfer; }
TORVANE_EXPORT(TransferBufferSize) int32_t TransferBufferSize() { return kTransferSize; }

// ---- Settings ------------------------------------------------------------------

// New settings with their defaults, as the host gets them by identifier.
TORVANE_EXPORT(SettingsCreate) MovementSettings* SettingsCreate() { return new MovementSettings; }

TORVANE_EXPORT(SettingsLoadBlock)
int32_t SettingsLoadBlock(MovementSettings* settings, const uint8_t* data, int32_t size) {
    return settings->LoadBlock(data, size, 0);
}

// Writes the stored form, the one LoadBlock reads; returns its size.
TORVANE_EXPORT(SettingsWriteBlock) int32_t SettingsWriteBlock(const MovementSettings* settings, uint8_t* out) {
    EncodeSettingsBlock(*settings, out);
    return kSettingsBlockSize;
}

TORVANE_EXPORT(SettingsIsSame) int32_t SettingsIsSame(MovementSettings* a, MovementSettings* b) {
    return a->IsSame(b);
}

TORVANE_EXPORT(SettingsDestroy) void SettingsDestroy(MovementSettings* settings) {
    if (settings != nullptr) settings->Destroy();
}

// ---- Host object ---------------------------------------------------------------

TORVANE_EXPORT(HostCreate) HostObject* HostCreate() {
    WebHost* host = CreateWebHost();
    return host == nullptr ? nullptr : &host->object;
}

TORVANE_EXPORT(HostDestroy) void HostDestroy(HostObject* object) {
    if (object != nullptr) delete WebHostOf(object);
}

// The input byte of a player the host keeps one for; other players are ignored.
TORVANE_EXPORT(HostSetInput) void HostSetInput(HostObject* object, int32_t player, int32_t bits) {
    if (player >= 0 && player < kHostPlayerCount) object->context->input[player] = static_cast<uint8_t>(bits);
}

TORVANE_EXPORT(HostSetTimeScaling) void HostSetTimeScaling(HostObject* object, int32_t on, double coefficient) {
    HostRunContext& context = *object->context;
    if (on != 0)
        context.options->flags |= kOptionTimeScaled;
    else
        context.options->flags &= ~kOptionTimeScaled;
    context.timeCoefficient = coefficient;
}

// Field `field` of kHostObjectFields (the order of the formats' object_field
// names, which the page counts by); 0 for any other number.
TORVANE_EXPORT(HostField) int32_t HostField(const HostObject* object, int32_t field) {
    return field >= 0 && field < kHostObjectFieldCount ? object->*kHostObjectFields[field].member : 0;
}

TORVANE_EXPORT(HostSetField) void HostSetField(HostObject* object, int32_t field, int32_t value) {
    if (field >= 0 && field < kHostObjectFieldCount) object->*kHostObjectFields[field].member = value;
}

// ---- Instance ------------------------------------------------------------------

TORVANE_EXPORT(InstanceCreate) MovementInstanceBase* InstanceCreate(MovementSettings* settings) {
    return settings->CreateInstance();
}

TORVANE_EXPORT(InstanceInitialise)
void InstanceInitialise(MovementInstanceBase* instance, MovementSettings* settings, HostObject* object) {
    instance->Initialise(settings, object);
}

TORVANE_EXPORT(InstanceStepFrame) int32_t InstanceStepFrame(MovementInstanceBase* instance, HostObject* object) {
    return instance->StepFrame(object);
}

// Operation `slot` (kFirstOperationSlot..kLastOperationSlot) with up to two
// parameters after the object; its result, or 0 for an operation without one or a
// slot outside that range.
TORVANE_EXPORT(InstanceCall)
int32_t InstanceCall(MovementInstanceBase* instance, HostObject* object, int32_t slot, int32_t a, int32_t b) {
    if (slot < kFirstOperationSlot || slot > kLastOperationSlot) return 0;
    const int32_t parameters[] = {a, b};
    return kOperationCalls[slot - kFirstOperationSlot](*instance, object, parameters);
}

TORVANE_EXPORT(InstanceControl)
int32_t InstanceControl(MovementInstanceBase* instance, HostObject* object, int32_t code, int32_t value) {
    return instance->ControlEntry(object, code, value);
}

// Writes the instance's saved state record, the one its control entry saves;
// returns its size.
TORVANE_EXPORT(InstanceState) int32_t InstanceState(MovementInstanceBase* instance, uint8_t* out) {
    EncodeMotionState(Movement(instance), out);
    return static_cast<int32_t>(kMotionStateRecordSize);
}

TORVANE_EXPORT(InstanceDestroy) void InstanceDestroy(MovementInstanceBase* instance) {
    if (instance != nullptr) instance->Destroy();
}
