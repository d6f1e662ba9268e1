// The C-style surface the page calls: settings, a host object in the module's
// memory, an instance on it, and the operations a host performs. Every export is
// a plain function of integers, doubles and addresses.
#include "motion/movement_instance.h"
#include "platform/little_endian.h"
#include "platform/wasm/web_host.h"
#include "settings/movement_settings.h"
#include "settings/settings_block.h"

#define TORVANE_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

// Where the page puts a settings block or reads one back.
constexpr int32_t kTransferSize = 256;
uint8_t transfer[kTransferSize];

// Host object fields the page may read and write, in this order.
constexpr int32_t HostObject::*kObjectFields[] = {
    &HostObject::x,     &HostObject::y,           &HostObject::player,       &HostObject::direction,
    &HostObject::speed, &HostObject::bounceFirst, &HostObject::bounceSecond,
};
constexpr int32_t kObjectFieldCount = sizeof kObjectFields / sizeof kObjectFields[0];

// The instance's doubles and integers, in the order of its saved state.
constexpr double MovementInstance::*kStateDoubles[] = {
    &MovementInstance::x,  &MovementInstance::y,  &MovementInstance::vx,           &MovementInstance::vy,
    &MovementInstance::gx, &MovementInstance::gy, &MovementInstance::deceleration, &MovementInstance::thrust,
};
constexpr int32_t kStateDoubleCount = sizeof kStateDoubles / sizeof kStateDoubles[0];

int32_t StateInteger(const MovementInstance& m, int32_t index) {
    const int32_t values[] = {
        m.thrusterButton, m.rotationSpeed,  static_cast<int32_t>(m.rotationAccumulator),
        m.gravityStrength, m.gravityDirection, m.halted, m.thrustRequest, m.turnRightRequest,
        m.turnLeftRequest,
    };
    constexpr int32_t count = sizeof values / sizeof values[0];
    return index >= 0 && index < count ? values[index] : 0;
}

// The nine settings in block order, then the trailing value.
int32_t SettingsValue(const MovementSettings& s, int32_t index) {
    const uint32_t values[] = {
        s.thrustPower,
        static_cast<uint32_t>(s.rotationSpeed),
        static_cast<uint32_t>(s.initialSpeed),
        s.initialDirections,
        s.deceleration,
        static_cast<uint32_t>(s.gravityStrength),
        s.gravityDirections,
        static_cast<uint32_t>(s.player),
        static_cast<uint32_t>(s.thrusterButton),
        static_cast<uint32_t>(s.trailingValue),
    };
    constexpr int32_t count = sizeof values / sizeof values[0];
    return index >= 0 && index < count ? static_cast<int32_t>(values[index]) : 0;
}

// Instance operations by slot, from 5 (PlaceAt) to 25 (QueryGravityStrength); the
// slots without a name of their own are called too, as a host might.
using Operation = int32_t (*)(MovementInstanceBase& m, HostObject* object, int32_t a, int32_t b);
constexpr int32_t kFirstOperationSlot = 5;
constexpr Operation kOperations[] = {
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t b) { return m.PlaceAt(o, a, b), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t) { return m.PlaceAtX(o, a), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t) { return m.PlaceAtY(o, a), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t) { return m.Halt(o, a), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t) { return m.BounceBack(o, a), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t, int32_t) { return m.ReverseVelocity(o), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t, int32_t) { return m.Resume(o), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t) { return m.ApplySpeed(o, a), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t) { return m.Reserved13(o, a), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t) { return m.ApplyDirection(o, a), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t) { return m.Reserved15(o, a), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t) { return m.ApplyDeceleration(o, a), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t) { return m.ApplyRotationSpeed(o, a), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t) { return m.Reserved18(o, a), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t) { return m.ApplyGravityStrength(o, a), 0; },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t b) { return m.Reserved20(o, a, b); },
    [](MovementInstanceBase& m, HostObject* o, int32_t a, int32_t b) { return m.ControlEntry(o, a, b); },
    [](MovementInstanceBase& m, HostObject* o, int32_t, int32_t) { return m.QuerySpeed(o); },
    [](MovementInstanceBase& m, HostObject* o, int32_t, int32_t) { return m.QueryThrust(o); },
    [](MovementInstanceBase& m, HostObject* o, int32_t, int32_t) { return m.QueryDeceleration(o); },
    [](MovementInstanceBase& m, HostObject* o, int32_t, int32_t) { return m.QueryGravityStrength(o); },
};
constexpr int32_t kOperationCount = sizeof kOperations / sizeof kOperations[0];

MovementInstance& Movement(MovementInstanceBase* instance) { return *static_cast<MovementInstance*>(instance); }

}  // namespace

// ---- Transfer buffer -----------------------------------------------------------

TORVANE_EXPORT(TransferBuffer) uint8_t* TransferBuffer() { return transfer; }
TORVANE_EXPORT(TransferBufferSize) int32_t TransferBufferSize() { return kTransferSize; }

// ---- Settings ------------------------------------------------------------------

// New settings with their defaults, as the host gets them by identifier.
TORVANE_EXPORT(SettingsCreate) MovementSettings* SettingsCreate() { return new MovementSettings; }

TORVANE_EXPORT(SettingsFromFields)
MovementSettings* SettingsFromFields(uint32_t thrustPower, int32_t rotationSpeed, int32_t initialSpeed,
                                     uint32_t initialDirections, uint32_t deceleration, int32_t gravityStrength,
                                     uint32_t gravityDirections, int32_t player, int32_t thrusterButton,
                                     int32_t trailingValue) {
    MovementSettings* settings = new MovementSettings;
    if (settings == nullptr) return nullptr;
    settings->thrustPower = thrustPower;
    settings->rotationSpeed = rotationSpeed;
    settings->initialSpeed = initialSpeed;
    settings->initialDirections = initialDirections;
    settings->deceleration = deceleration;
    settings->gravityStrength = gravityStrength;
    settings->gravityDirections = gravityDirections;
    settings->player = player;
    settings->thrusterButton = thrusterButton;
    settings->trailingValue = trailingValue;
    return settings;
}

TORVANE_EXPORT(SettingsLoadBlock)
int32_t SettingsLoadBlock(MovementSettings* settings, const uint8_t* data, int32_t size) {
    return settings->LoadBlock(data, size, 0);
}

// Writes the 41-byte stored form, the one LoadBlock reads; returns its size.
TORVANE_EXPORT(SettingsWriteBlock) int32_t SettingsWriteBlock(const MovementSettings* s, uint8_t* out) {
    out[kBlockVersion] = kSettingsBlockVersion;
    StoreLe32(out + kBlockThrustPower, s->thrustPower);
    StoreLe32(out + kBlockRotationSpeed, static_cast<uint32_t>(s->rotationSpeed));
    StoreLe32(out + kBlockInitialSpeed, static_cast<uint32_t>(s->initialSpeed));
    StoreLe32(out + kBlockInitialDirections, s->initialDirections);
    StoreLe32(out + kBlockDeceleration, s->deceleration);
    StoreLe32(out + kBlockGravityStrength, static_cast<uint32_t>(s->gravityStrength));
    StoreLe32(out + kBlockGravityDirections, s->gravityDirections);
    StoreLe32(out + kBlockPlayer, static_cast<uint32_t>(s->player));
    StoreLe32(out + kBlockThrusterButton, static_cast<uint32_t>(s->thrusterButton));
    StoreLe32(out + kBlockTrailingValue, static_cast<uint32_t>(s->trailingValue));
    return kSettingsBlockSize;
}

// Field `index` in block order (0 thrust power .. 8 thruster button, 9 the
// trailing value), as its 32 bits.
TORVANE_EXPORT(SettingsField) int32_t SettingsField(const MovementSettings* settings, int32_t index) {
    return SettingsValue(*settings, index);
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

// Field 0 x, 1 y, 2 player, 3 direction, 4 speed, 5 and 6 the two values passed on
// to ResolveBouncePosition.
TORVANE_EXPORT(HostField) int32_t HostField(const HostObject* object, int32_t field) {
    return field >= 0 && field < kObjectFieldCount ? object->*kObjectFields[field] : 0;
}

TORVANE_EXPORT(HostSetField) void HostSetField(HostObject* object, int32_t field, int32_t value) {
    if (field >= 0 && field < kObjectFieldCount) object->*kObjectFields[field] = value;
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

// Operation `slot` (5..25) with up to two arguments after the object; its result,
// or 0 for an operation without one or a slot outside that range.
TORVANE_EXPORT(InstanceCall)
int32_t InstanceCall(MovementInstanceBase* instance, HostObject* object, int32_t slot, int32_t a, int32_t b) {
    int32_t index = slot - kFirstOperationSlot;
    if (index < 0 || index >= kOperationCount) return 0;
    return kOperations[index](*instance, object, a, b);
}

TORVANE_EXPORT(InstanceControl)
int32_t InstanceControl(MovementInstanceBase* instance, HostObject* object, int32_t code, int32_t value) {
    return instance->ControlEntry(object, code, value);
}

// 0 x, 1 y, 2 vx, 3 vy, 4 gx, 5 gy, 6 deceleration, 7 thrust.
TORVANE_EXPORT(InstanceDouble) double InstanceDouble(MovementInstanceBase* instance, int32_t index) {
    return index >= 0 && index < kStateDoubleCount ? Movement(instance).*kStateDoubles[index] : 0.0;
}

// 0 thruster button, 1 rotation speed, 2 rotation accumulator, 3 gravity strength,
// 4 gravity direction, 5 halted, 6 thrust request, 7 turn right request, 8 turn
// left request.
TORVANE_EXPORT(InstanceInteger) int32_t InstanceInteger(MovementInstanceBase* instance, int32_t index) {
    return StateInteger(Movement(instance), index);
}

// The movement has no operation for the thruster button; the playground changes it
// in place so that a new choice takes effect without restarting the flight.
TORVANE_EXPORT(InstanceSetThrusterButton) void InstanceSetThrusterButton(MovementInstanceBase* instance, int32_t button) {
    Movement(instance).thrusterButton = button;
}

TORVANE_EXPORT(InstanceDestroy) void InstanceDestroy(MovementInstanceBase* instance) {
    if (instance != nullptr) instance->Destroy();
}
