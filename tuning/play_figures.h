// What settings give in play, measured by flying them on the movement's core
// (play_rig.h): how fast it turns, pushes and climbs, how long it takes to reach
// a speed and to stop, what it does with nothing held. `torvane tune` holds
// goals against these, and `torvane explain` prints them.
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"
#include "torvane/settings.h"

namespace tuning {

// Measurements stop after a minute of play.
constexpr int32_t kMeasureFrames = 60 * kFramesPerSecond;
// Accelerations are measured over the first second from rest.
constexpr int32_t kAccelerationFrames = kFramesPerSecond;
// A speed counts as reached within this share of it.
constexpr double kReachedShare = 1e-9;

// Headings as an author names them, against gravity's pull: straight against it,
// across it, or along it.
enum class Heading : uint8_t { Up, Sideways, Down };

// Where gravity pulls (0..31): the lowest allowed gravity direction, turned
// round when the strength is negative.
int32_t PullDirection(const torvane::Settings& settings);
int32_t HeadingDirection(const torvane::Settings& settings, Heading heading);

// Thrust held from rest, facing the heading: the velocity after the first second
// in px/s², along the heading and toward gravity's pull.
struct Push {
    double along;
    double toward;
};
Push MeasurePush(const torvane::Settings& settings, Heading heading);

// Nothing held, from rest: the speed gained toward gravity's pull in the first
// second, px/s² (0 when deceleration holds it still).
double MeasureIdleFall(const torvane::Settings& settings);

// Thrust held from rest, facing the heading: the frame on which the speed along
// it first reaches `pxPerSecond` (to a billionth of it, past the doubles'
// rounding); -1 when not within kMeasureFrames.
int32_t FramesToReach(const torvane::Settings& settings, Heading heading, double pxPerSecond);
// The same for `count` speeds in one flight, into frames[].
void FramesToReachEach(const torvane::Settings& settings, Heading heading, const double* pxPerSecond, int32_t count,
                       int32_t* frames);

// The frame on which the host's speed first reaches its cap, thrust held from
// rest facing the heading; -1 when not within kMeasureFrames.
int32_t FramesToCap(const torvane::Settings& settings, Heading heading);

// Moving across gravity's pull at `pxPerSecond` with nothing held: the frame
// after which the speed is 0 and stays 0 (-1 when not within kMeasureFrames, or
// never: where gravity moves it from rest it cannot stay stopped), and the pixels
// from the start to where it stopped.
struct Stop {
    int32_t frames;
    double pixels;
};
Stop MeasureStop(const torvane::Settings& settings, double pxPerSecond);

// An arrow held from an empty turn credit: the frame on which the 16th step,
// half a turn, comes (-1 when not within kMeasureFrames), and the direction
// steps paid in `frames` frames.
int32_t HalfTurnFrame(const torvane::Settings& settings);
// The same for `steps` steps, any turn; and the steps that turn at least
// `degrees` (each step is 11.25 degrees).
int32_t TurnFrame(const torvane::Settings& settings, int64_t steps);
int64_t StepsOfAngle(double degrees);
int64_t StepsInFrames(const torvane::Settings& settings, int32_t frames);

}  // namespace tuning
