// The numbered command door of an instance, and saving and loading its state.
#include "contract/host_contract.h"
#include "core/motion/direction.h"
#include "core/motion/motion_state_record.h"
#include "core/motion/movement_instance.h"
#include "core/motion/truncation.h"
#include "platform/platform.h"

namespace torvane {

namespace {

using Command = int32_t (*)(MovementInstance& m, HostObject* object, int32_t value);

// Codes 0..14, indexed by code. Setters answer 0.
constexpr Command kCommands[] = {
    // 0: the value is taken as unsigned here, so -1 is large and becomes 250.
    [](MovementInstance& m, HostObject*, int32_t value) {
        uint32_t power = static_cast<uint32_t>(value);
        constexpr uint32_t kLimit = static_cast<uint32_t>(kSettingLimit);
        m.thrust = static_cast<double>(power > kLimit ? kLimit : power);
        return 0;
    },
    [](MovementInstance& m, HostObject* o, int32_t value) { return m.ApplySpeed(o, value), 0; },
    [](MovementInstance& m, HostObject* o, int32_t value) { return m.ApplyDirection(o, value), 0; },
    [](MovementInstance& m, HostObject* o, int32_t value) { return m.ApplyDeceleration(o, value), 0; },
    [](MovementInstance& m, HostObject* o, int32_t value) { return m.ApplyRotationSpeed(o, value), 0; },
    [](MovementInstance& m, HostObject* o, int32_t value) { return m.ApplyGravityStrength(o, value), 0; },
    // 6: the doubled direction is formed in 32 bits and read as unsigned.
    [](MovementInstance& m, HostObject*, int32_t value) {
        m.gravityDirection = value;
        double twice = static_cast<double>(static_cast<uint32_t>(value) * 2u);
        Vector2 gravity = VectorAlongAngle(AngleOfDoubled(twice), static_cast<double>(m.gravityStrength));
        m.gx = gravity.x;
        m.gy = gravity.y;
        return 0;
    },
    [](MovementInstance& m, HostObject*, int32_t) { return m.thrustRequest = 1, 0; },
    [](MovementInstance& m, HostObject*, int32_t) { return m.turnRightRequest = 1, 0; },
    [](MovementInstance& m, HostObject*, int32_t) { return m.turnLeftRequest = 1, 0; },
    [](MovementInstance& m, HostObject*, int32_t) { return m.gravityStrength; },
    [](MovementInstance& m, HostObject*, int32_t) { return m.gravityDirection; },
    [](MovementInstance& m, HostObject*, int32_t) { return TruncateToInt32(m.deceleration); },
    [](MovementInstance& m, HostObject*, int32_t) { return m.rotationSpeed; },
    [](MovementInstance& m, HostObject*, int32_t) { return TruncateToInt32(m.thrust); },
};
constexpr int32_t kCommandCount = sizeof kCommands / sizeof kCommands[0];
static_assert(kCommandCount == kControlGetThrust + 1, "one command for each of the codes 0 to 14");

// A record only counts as saved when all of it reached the file.
int32_t SaveState(const MovementInstance& m, int32_t handle) {
    uint8_t record[kMotionStateRecordSize];
    EncodeMotionState(m, record);
    uint32_t written = 0;
    if (PlatformWriteFile(handle, record, kMotionStateRecordSize, &written) == 0) return 0;
    return written == kMotionStateRecordSize ? 1 : 0;
}

// A failed or short read leaves the instance exactly as it was.
int32_t LoadState(MovementInstance* m, int32_t handle) {
    uint8_t record[kMotionStateRecordSize];
    uint32_t got = 0;
    if (PlatformReadFile(handle, record, kMotionStateRecordSize, &got) == 0) return 0;
    if (got != kMotionStateRecordSize) return 0;
    DecodeMotionState(record, m);
    return 1;
}

}  // namespace

int32_t MovementInstance::ControlEntry(HostObject* object, int32_t code, int32_t value) {
    if (code >= 0 && code < kCommandCount) return kCommands[code](*this, object, value);
    if (code == kControlSaveState) return SaveState(*this, value);
    if (code == kControlLoadState) return LoadState(this, value);
    return 0;
}

}  // namespace torvane
