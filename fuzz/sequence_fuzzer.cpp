// Bytes decoded into a run of operations on one instance: command codes with any
// values, the host's operations, changes the host makes to its own records
// (player, direction, speed, position, options, time coefficient), saves and loads,
// and frames, each frame checked for what every frame must do.
#include <fuzzer/FuzzedDataProvider.h>
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "contract/host_contract.h"
#include "core/motion/motion_state_record.h"
#include "core/motion/movement_instance.h"
#include "core/settings/movement_settings.h"
#include "fuzz/frame_check.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_values.h"
#include "fuzz/memory_file.h"
#include "tools/standin/stand_in_host.h"

using torvane::EncodeMotionState;
using torvane::HostObject;
using torvane::MovementInstance;
using torvane::MovementInstanceBase;
using torvane::MovementSettings;
using torvane::kOptionTimeScaled;

namespace {

constexpr int kMaxOperations = 512;

struct Run {
    StandInHost& host;
    MovementInstance& instance;
    MovementInstanceBase& base;  // the host reaches the instance through its interface
    HostObject& object;
    MemoryFile& file;
    FuzzedDataProvider& bytes;
};

int32_t Value(Run& r) { return ConsumeValue(r.bytes); }

void Frame(Run& r) {
    r.host.SetInput(0, r.bytes.ConsumeIntegral<uint8_t>());
    StepFrameChecked(r.host, r.instance, r.object);
}

// Any code but the two state codes, whose value is a file handle: those go to
// the run's own file, never to whatever descriptor the value happens to name.
void Command(Run& r) {
    int32_t code = r.bytes.ConsumeBool() ? r.bytes.ConsumeIntegralInRange<int32_t>(0, 15) : Value(r);
    if (code == kControlSaveState || code == kControlLoadState) return;
    int32_t value = Value(r);
    int32_t result = r.base.ControlEntry(&r.object, code, value);
    if (code < kControlGetGravityStrength || code > kControlGetThrust) FUZZ_CHECK(result == 0);
    if (code == kControlSetSpeed) FUZZ_CHECK(r.object.speed >= 0 && r.object.speed <= 250);
    if (code == kControlSetDirection) FUZZ_CHECK(r.object.direction == value);
    if (code == kControlSetDeceleration) FUZZ_CHECK(r.instance.deceleration >= 0 && r.instance.deceleration <= 250);
    if (code == kControlSetRotationSpeed) FUZZ_CHECK(r.instance.rotationSpeed >= 0 && r.instance.rotationSpeed <= 250);
    if (code == kControlSetThrust) FUZZ_CHECK(r.instance.thrust >= 0 && r.instance.thrust <= 250);
}

void Save(Run& r) {
    r.file.Reset(nullptr, 0);
    FUZZ_CHECK(r.base.ControlEntry(&r.object, kControlSaveState, r.file.handle()) != 0);
    std::vector<uint8_t> expected(kMotionStateRecordSize);
    EncodeMotionState(r.instance, expected.data());
    FUZZ_CHECK(r.file.Contents() == expected);
}

// Loads whatever the last save left (nothing at first: the load then fails and
// must leave the instance as it was).
void Load(Run& r) {
    std::vector<uint8_t> stored = r.file.Contents();
    std::vector<uint8_t> before(kMotionStateRecordSize);
    EncodeMotionState(r.instance, before.data());
    r.file.Rewind();
    int32_t result = r.base.ControlEntry(&r.object, kControlLoadState, r.file.handle());
    std::vector<uint8_t> after(kMotionStateRecordSize);
    EncodeMotionState(r.instance, after.data());
    FUZZ_CHECK(result == (stored.size() == kMotionStateRecordSize ? 1 : 0));
    FUZZ_CHECK(after == (result == 1 ? stored : before));
}

void Place(Run& r) {
    int32_t x = Value(r);
    int32_t y = Value(r);
    const int which = r.bytes.ConsumeIntegralInRange(0, 2);
    if (which == 0) r.base.PlaceAt(&r.object, x, y);
    if (which == 1) r.base.PlaceAtX(&r.object, x);
    if (which == 2) r.base.PlaceAtY(&r.object, y);
    // The placed coordinates reach the host cut to 16 bits.
    if (which != 2) FUZZ_CHECK(r.object.x == static_cast<int16_t>(x));
    if (which != 1) FUZZ_CHECK(r.object.y == static_cast<int16_t>(y));
}

void Bounce(Run& r) {
    int32_t answerX = Value(r);
    int32_t answerY = Value(r);
    int32_t flag = Value(r);
    r.host.SetBounceAnswer(answerX, answerY);
    r.object.bounceFirst = Value(r);
    r.base.BounceBack(&r.object, flag);
    if (flag != 0) FUZZ_CHECK(r.object.x == answerX && r.object.y == answerY);
}

void Setter(Run& r) {
    int32_t value = Value(r);
    switch (r.bytes.ConsumeIntegralInRange(0, 4)) {
        case 0: r.base.ApplySpeed(&r.object, value); break;
        case 1: r.base.ApplyDirection(&r.object, value); break;
        case 2: r.base.ApplyDeceleration(&r.object, value); break;
        case 3: r.base.ApplyRotationSpeed(&r.object, value); break;
        default: r.base.ApplyGravityStrength(&r.object, value); break;
    }
}

void Switch(Run& r) {
    switch (r.bytes.ConsumeIntegralInRange(0, 2)) {
        case 0: r.base.Halt(&r.object, Value(r)); FUZZ_CHECK(r.instance.halted != 0); break;
        case 1: r.base.Resume(&r.object); FUZZ_CHECK(r.instance.halted == 0); break;
        default: r.base.ReverseVelocity(&r.object); break;
    }
}

// The reads agree with the command door and with the host record.
void Query(Run& r) {
    FUZZ_CHECK(r.base.QuerySpeed(&r.object) == r.object.speed);
    FUZZ_CHECK(r.base.QueryThrust(&r.object) == r.base.ControlEntry(&r.object, kControlGetThrust, 0));
    FUZZ_CHECK(r.base.QueryDeceleration(&r.object) == r.base.ControlEntry(&r.object, kControlGetDeceleration, 0));
    FUZZ_CHECK(r.base.QueryGravityStrength(&r.object) == r.base.ControlEntry(&r.object, kControlGetGravityStrength, 0));
}

// The host writes its own records between frames.
void HostRecord(Run& r) {
    switch (r.bytes.ConsumeIntegralInRange(0, 6)) {
        case 0: r.object.player = Value(r); break;
        case 1: r.object.direction = Value(r); break;
        case 2: r.object.speed = Value(r); break;
        case 3: r.object.x = Value(r); r.object.y = Value(r); break;
        case 4: r.host.options().flags ^= kOptionTimeScaled; break;
        case 5: r.host.options().flags = static_cast<uint32_t>(Value(r)); break;
        default: r.host.context().timeCoefficient = ConsumeCoefficient(r.bytes); break;
    }
}

// The slots without a name of their own do nothing and answer constants.
void Unnamed(Run& r) {
    int32_t value = Value(r);
    FUZZ_CHECK(r.base.Reserved3() == 1);
    r.base.Reserved13(&r.object, value);
    r.base.Reserved15(&r.object, value);
    r.base.Reserved18(&r.object, value);
    FUZZ_CHECK(r.base.Reserved20(&r.object, value, value) == 0);
}

// A fresh start from settings with any values.
void Reinitialise(Run& r) {
    MovementSettings settings;
    settings.thrustPower = static_cast<uint32_t>(Value(r));
    settings.rotationSpeed = Value(r);
    settings.initialSpeed = Value(r);
    settings.initialDirections = static_cast<uint32_t>(Value(r));
    settings.deceleration = static_cast<uint32_t>(Value(r));
    settings.gravityStrength = Value(r);
    settings.gravityDirections = static_cast<uint32_t>(Value(r));
    settings.player = r.bytes.ConsumeIntegralInRange<int32_t>(-1, 4);
    settings.thrusterButton = Value(r);
    r.base.Initialise(&settings, &r.object);
    FUZZ_CHECK(r.object.speed == settings.initialSpeed && r.object.player == settings.player);
}

using Operation = void (*)(Run&);
// Frames come up most often, so that operations meet frames in every order.
constexpr Operation kOperations[] = {Frame, Frame,  Frame,  Command, Command, Save,  Load,    Place,
                                     Bounce, Setter, Switch, Query,   HostRecord, HostRecord, Unnamed, Reinitialise};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    file.Reset(nullptr, 0);
    FuzzedDataProvider bytes(data, size);
    StandInHost host;
    host.SetPickPolicy(PickPolicy::Random, bytes.ConsumeIntegral<uint32_t>());
    MovementSettings settings;
    MovementInstance instance;
    HostObject& object = host.object();
    instance.Initialise(&settings, &object);

    Run run{host, instance, instance, object, file, bytes};
    for (int n = 0; n < kMaxOperations && bytes.remaining_bytes() > 0; ++n)
        bytes.PickValueInArray(kOperations)(run);
    StepFrameChecked(host, instance, object);
    return 0;
}
