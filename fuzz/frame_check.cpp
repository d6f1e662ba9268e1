/*
 * Steps one frame and holds the result against a prediction made beforehand. Halt, input, turning
 * and thrust are worked out from the instance and host object first, because the step overwrites
 * the fields they come from. The step then runs between two work readings, and its host calls,
 * position, speed and turning are compared. A halted frame ends the checks early, since it has no
 * turning or thrust to compare.
 */
#include "fuzz/frame_check.h"

#include <string.h>

#include "core/motion/motion_state_record.h"
#include "fuzz/core_work_counter.h"
#include "fuzz/fuzz_check.h"
#include "tests/reference/reference_model.h"

using torvane::EncodeMotionState;
using torvane::HostObject;
using torvane::HostRunContext;
using torvane::MovementInstance;
using torvane::MovementInstanceBase;
using torvane::TurnState;
using torvane::kInputDirections;
using torvane::kOptionTimeScaled;

namespace {

// Passes the reference pays one by one before a frame is left unchecked for its
// turning (the credit can buy up to 43 million).
constexpr uint32_t kReferencePassLimit = 1 << 14;

// Equality is bytewise on the encoded record, so an untouched NaN equals itself, which == on
// doubles would deny.
struct Record {
    uint8_t bytes[kMotionStateRecordSize];
    bool operator==(const Record& other) const { return memcmp(bytes, other.bytes, sizeof bytes) == 0; }
};

Record Snapshot(const MovementInstance& instance) {
    Record record;
    EncodeMotionState(instance, record.bytes);
    return record;
}

// Players the host keeps no input byte for read nothing.
uint8_t InputOf(const HostRunContext& context, int32_t player) {
    return player >= 0 && player < kHostPlayerCount ? context.input[player] : 0;
}

// Values other than 1 and 2, zero and negatives included, fall back to up.
uint8_t ThrusterBit(int32_t button) {
    if (button == 1) return kInputFire1;
    if (button == 2) return kInputFire2;
    return kInputUp;
}

bool InInt16(int32_t v) { return v >= -32768 && v <= 32767; }

}  // namespace

void StepFrameChecked(StandInHost& host, MovementInstance& instance, HostObject& object) {
    const HostRunContext& context = *object.context;
    const bool scaled = (context.options->flags & kOptionTimeScaled) != 0;
    const bool halted = instance.halted != 0;
    const uint8_t in = InputOf(context, object.player);
    const Record before = Snapshot(instance);
    const HostObject objectBefore = object;

    const bool turns = (in & kInputDirections) != 0 || instance.turnLeftRequest != 0 || instance.turnRightRequest != 0;
    // Starts from the values before the step; when no turn is due it stays so, and its accumulator
    // serves as the expected unchanged one.
    TurnState turn = {object.direction, instance.rotationAccumulator, instance.turnLeftRequest,
                          instance.turnRightRequest};
    bool turnChecked = false;
    if (!halted && turns) {
        // Scaled credit drops its fraction: speed 25 at coefficient 0.5 gives 12. The cast makes a
        // negative credit huge, -1 becoming 4294967295.
        uint32_t credit = static_cast<uint32_t>(
            scaled ? ReferenceTruncate(static_cast<double>(instance.rotationSpeed) * context.timeCoefficient)
                   : instance.rotationSpeed);
        turnChecked = ReferencePayTurns(&turn, credit, (in & kInputLeft) != 0, (in & kInputRight) != 0,
                                        kReferencePassLimit);
    }
    const bool thrusts = !halted && ((in & ThrusterBit(instance.thrusterButton)) != 0 || instance.thrustRequest != 0);

    // Drops calls logged by earlier operations, which would break the count of two below.
    host.ClearCalls();
    // Read after the snapshot and the prediction, so that their work stays out of the difference.
    const uint64_t workBefore = CoreWorkCount();
    const int32_t result = static_cast<MovementInstanceBase&>(instance).StepFrame(&object);
    const uint64_t work = CoreWorkCount() - workBefore;

    FUZZ_CHECK(result == 1);
    FUZZ_CHECK(work <= kFrameWorkLimit);
    const std::vector<HostCall>& calls = host.calls();
    // Must hold before calls[0] and calls[1] are indexed.
    FUZZ_CHECK(calls.size() == 2);
    FUZZ_CHECK(calls[0].routine == HostRoutine::ReportMotionState);
    FUZZ_CHECK(calls[0].arguments.size() == 1 && calls[0].arguments[0] == (thrusts ? 7 : 1));
    FUZZ_CHECK(calls[1].routine == HostRoutine::FinishMove);
    FUZZ_CHECK(calls[0].objectIndex >= 0 && calls[1].objectIndex == calls[0].objectIndex);

    FUZZ_CHECK(object.speed <= 250);
    FUZZ_CHECK(InInt16(object.x) && InInt16(object.y));
    // The cut wraps instead of clamping: an internal 40000 shows as -25536.
    FUZZ_CHECK(object.x == static_cast<int16_t>(ReferenceTruncate(instance.x)));
    FUZZ_CHECK(object.y == static_cast<int16_t>(ReferenceTruncate(instance.y)));
    FUZZ_CHECK(object.player == objectBefore.player);

    if (halted) {
        FUZZ_CHECK(Snapshot(instance) == before);
        FUZZ_CHECK(object.direction == objectBefore.direction);
        // Even a halted frame caps speed: 300 becomes 250, while a negative speed stays.
        FUZZ_CHECK(object.speed == (objectBefore.speed > 250 ? 250 : objectBefore.speed));
        return;
    }
    if (!turns) {
        FUZZ_CHECK(object.direction == objectBefore.direction);
        FUZZ_CHECK(instance.rotationAccumulator == turn.accumulator);
    }
    if (turnChecked) {
        FUZZ_CHECK(object.direction == turn.direction);
        FUZZ_CHECK(instance.rotationAccumulator == turn.accumulator);
        FUZZ_CHECK(instance.turnLeftRequest == turn.turnLeftRequest);
        FUZZ_CHECK(instance.turnRightRequest == turn.turnRightRequest);
    }
    // The request is used up even when the held button alone would have thrust.
    if (thrusts) FUZZ_CHECK(instance.thrustRequest == 0);
}
