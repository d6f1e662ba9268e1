/*
 * Turns settings into play figures by flying them: a measurement puts a fresh PlayRig through
 * StartFlight, steps it frame by frame with fixed input, then reads velocity, position or
 * direction back. StartFlight has to come first, since it sets the instance that StepFlight and
 * the readers use. Headings are resolved against gravity's pull, so the same heading can mean
 * different directions under different settings. Speeds stay in the movement's own units inside
 * the loops and are converted at the edges. Frames count from 1, and -1 means it did not happen in
 * the time flown.
 */
#include "tuning/play_figures.h"

#include "formats/author_units.h"
#include "torvane/direction.h"
#include "torvane/motion_state.h"
#include "tuning/plain_math.h"
#include "tuning/play_rig.h"

using torvane::DirectionVector;
using torvane::ReadPosition;
using torvane::ReadVelocity;
using torvane::Settings;
using torvane::Vector2;

namespace tuning {
namespace {

constexpr int32_t kHalfTurnSteps = kDirections / 2;

// The remainder keeps the sign of its dividend, hence the second round: -3 gives -3, then 29 of
// 32.
int32_t Wrapped(int64_t direction) { return static_cast<int32_t>(((direction % kDirections) + kDirections) % kDirections); }

// Must pick as the rig's LowestAllowed does; an empty mask gives 0 in both.
int32_t LowestDirection(uint32_t mask) {
    for (int32_t direction = 0; direction < kDirections; ++direction)
        if ((mask >> direction & 1u) != 0) return direction;
    return 0;
}

// The velocity's component along a direction, in speed units.
double Along(const PlayRig& rig, int32_t direction) {
    // With a vector of length 1 the dot product is the signed speed: negative when the flight
    // drifts backwards.
    Vector2 unit = DirectionVector(direction, 1.0);
    Vector2 velocity = ReadVelocity(*rig.instance);
    return velocity.x * unit.x + velocity.y * unit.y;
}

double Speed(const PlayRig& rig) {
    Vector2 velocity = ReadVelocity(*rig.instance);
    return Sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
}

// Steps between two directions 0..31 turning left (counter-clockwise).
int32_t LeftSteps(int32_t from, int32_t to) { return Wrapped(static_cast<int64_t>(to) - from); }

// Holds the left arrow from an empty turn credit for up to `frames` frames,
// counting the steps in *steps; returns the frame on which they reach `until`
// (0: run every frame), or -1.
int32_t TurnLeft(const Settings& settings, int32_t frames, int64_t until, int64_t* steps) {
    PlayRig rig;
    StartFlight(&rig, settings, 0, 0);
    for (int32_t frame = 1; frame <= frames; ++frame) {
        // Taken before the step, so that a turn across the end of the circle still counts forward:
        // 30 to 1 is 3 steps.
        int32_t before = rig.object.direction;
        StepFlight(&rig, kInputLeft);
        *steps += LeftSteps(before, rig.object.direction);
        // *steps is added to, not reset, so callers pass it in as 0. One frame may pay several
        // steps and overshoot `until`.
        if (until > 0 && *steps >= until) return frame;
    }
    return -1;
}

}  // namespace

int32_t PullDirection(const Settings& settings) {
    int32_t direction = LowestDirection(settings.gravityDirections);
    return settings.gravityStrength < 0 ? Wrapped(direction + kHalfTurnSteps) : direction;
}

int32_t HeadingDirection(const Settings& settings, Heading heading) {
    // Indexed by Heading's value, so the order must follow the enum. Sideways is a quarter turn to
    // one side only: a pull of 16 gives 24.
    constexpr int32_t kOffsets[] = {kDirections / 2, kDirections / 4, 0};  // up, sideways, down
    return Wrapped(PullDirection(settings) + kOffsets[static_cast<int>(heading)]);
}

Push MeasurePush(const Settings& settings, Heading heading) {
    PlayRig rig;
    int32_t direction = HeadingDirection(settings, heading);
    StartFlight(&rig, settings, direction, 0);
    for (int32_t frame = 0; frame < kAccelerationFrames; ++frame) StepFlight(&rig, kThrusterInputs);
    double seconds = units::SecondsOfFrames(kAccelerationFrames);
    // Speed gained from rest over the time taken: an average, read in two directions from one
    // flight.
    return {units::PxPerSecondOfSpeed(Along(rig, direction)) / seconds,
            units::PxPerSecondOfSpeed(Along(rig, PullDirection(settings))) / seconds};
}

double MeasureIdleFall(const Settings& settings) {
    PlayRig rig;
    StartFlight(&rig, settings, 0, 0);
    for (int32_t frame = 0; frame < kAccelerationFrames; ++frame) StepFlight(&rig, 0);
    return units::PxPerSecondOfSpeed(Along(rig, PullDirection(settings))) / units::SecondsOfFrames(kAccelerationFrames);
}

void FramesToReachEach(const Settings& settings, Heading heading, const double* pxPerSecond, int32_t count,
                       int32_t* frames) {
    PlayRig rig;
    int32_t direction = HeadingDirection(settings, heading);
    StartFlight(&rig, settings, direction, 0);
    int32_t waiting = count;
    // -1 marks a speed as still waiting and is also the answer if it is never reached.
    for (int32_t i = 0; i < count; ++i) frames[i] = -1;
    for (int32_t frame = 1; frame <= kMeasureFrames && waiting > 0; ++frame) {
        StepFlight(&rig, kThrusterInputs);
        double along = Along(rig, direction);
        // Thrust and gravity are constant: what has not got going along the
        // heading in a second never does.
        if (frame == kAccelerationFrames && !(along > 0)) break;
        for (int32_t i = 0; i < count; ++i) {
            // The first frame is kept even if the speed later drops. For 100 px/s, 99.9999999 is
            // enough.
            if (frames[i] != -1 || along < units::SpeedOfPxPerSecond(pxPerSecond[i]) * (1 - kReachedShare)) continue;
            frames[i] = frame;
            --waiting;
        }
    }
}

int32_t FramesToReach(const Settings& settings, Heading heading, double pxPerSecond) {
    int32_t frames = -1;
    FramesToReachEach(settings, heading, &pxPerSecond, 1, &frames);
    return frames;
}

int32_t FramesToCap(const Settings& settings, Heading heading) {
    PlayRig rig;
    StartFlight(&rig, settings, HeadingDirection(settings, heading), 0);
    for (int32_t frame = 1; frame <= kMeasureFrames; ++frame) {
        StepFlight(&rig, kThrusterInputs);
        if (rig.object.speed >= kSpeedCap) return frame;
    }
    return -1;
}

Stop MeasureStop(const Settings& settings, double pxPerSecond) {
    // Where gravity moves it from rest, it cannot stay stopped.
    if (MeasureIdleFall(settings) > 0) return {-1, 0};
    PlayRig rig;
    StartFlight(&rig, settings, HeadingDirection(settings, Heading::Sideways), units::SpeedOfPxPerSecond(pxPerSecond));
    int32_t stoppedOn = -1;
    for (int32_t frame = 1; frame <= kMeasureFrames; ++frame) {
        StepFlight(&rig, 0);
        bool still = Speed(rig) == 0;
        // A stop needs the next frame to confirm it: still on 40 and 41 returns 40, while movement
        // on 41 clears it.
        if (still && stoppedOn == -1) stoppedOn = frame;
        if (!still) stoppedOn = -1;
        // Stopped for good: a frame at rest that stays at rest (gravity may pull it on again).
        if (stoppedOn != -1 && frame > stoppedOn) break;
    }
    Vector2 at = ReadPosition(*rig.instance);
    // The straight line from the origin, not the length of the path.
    return {stoppedOn, stoppedOn == -1 ? 0 : Sqrt(at.x * at.x + at.y * at.y)};
}

int32_t HalfTurnFrame(const Settings& settings) { return TurnFrame(settings, kHalfTurnSteps); }

int32_t TurnFrame(const Settings& settings, int64_t steps) {
    int64_t paid = 0;
    // Raised to at least 1, because TurnLeft takes 0 as no goal and would run every frame.
    return TurnLeft(settings, kMeasureFrames, steps < 1 ? 1 : steps, &paid);
}

int64_t StepsOfAngle(double degrees) {
    double steps = degrees * kDirections / 360.0;
    // The cast drops the fraction: 100 degrees is 8.89 steps, cut to 8, then raised to 9. Zero
    // degrees still gives 1.
    int64_t whole = static_cast<int64_t>(steps);
    // Past the doubles' rounding (90deg is 8 steps, not 9), the step that reaches the angle.
    if (steps - static_cast<double>(whole) > 1e-9) ++whole;
    return whole < 1 ? 1 : whole;
}

int64_t StepsInFrames(const Settings& settings, int32_t frames) {
    int64_t steps = 0;
    // With `until` at 0 the returned frame is always -1; the answer comes through `steps`.
    TurnLeft(settings, frames, 0, &steps);
    return steps;
}

}  // namespace tuning
