// The movement's numbers in an author's units, from the contract's constants and
// the host's 60 frames a second: speeds in px/s, accelerations in px/s², time in
// frames and seconds, turning in degrees.
#pragma once
#include "contract/host_contract.h"

namespace tuning {

constexpr double kFps = kFramesPerSecond;

// A speed in speed units (0.1 px a frame) and in px/s.
constexpr double PxPerSecondOfSpeed(double speed) { return speed * kPositionScale * kFps; }
constexpr double SpeedOfPxPerSecond(double pxPerSecond) { return pxPerSecond / (kPositionScale * kFps); }

// A change of speed in one frame, in speed units, as px/s².
constexpr double PxPerSecond2OfSpeedChange(double perFrame) { return perFrame * kPositionScale * kFps * kFps; }
// Thrust power or gravity strength, and deceleration, as px/s².
constexpr double PxPerSecond2OfPower(double power) { return PxPerSecond2OfSpeedChange(power * kAccelerationScale); }
constexpr double PxPerSecond2OfDeceleration(double deceleration) {
    return PxPerSecond2OfSpeedChange(deceleration * kDecelerationScale);
}

constexpr double SecondsOfFrames(double frames) { return frames / kFps; }
constexpr double FramesOfSeconds(double seconds) { return seconds * kFps; }

constexpr double DegreesOfSteps(double steps) { return steps * 360.0 / kDirections; }

}  // namespace tuning
