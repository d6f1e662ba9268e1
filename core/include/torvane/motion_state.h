// An instance's run-time state as plain data, for the tools that watch a flight
// (the host scripts' replay, the plots, the tuning's flights): the saved state
// record's fields, by the contract's names, read and written through functions
// rather than in the instance.
#pragma once
#include <stdint.h>

#include "torvane/direction.h"

namespace torvane {

class MovementInstanceBase;

struct MotionState {
    double x = 0;  // internal position, pixels
    double y = 0;
    double vx = 0;  // velocity, tenths of a pixel per frame; +vy moves down
    double vy = 0;
    double gx = 0;  // gravity vector
    double gy = 0;
    double deceleration = 0;
    double thrust = 0;
    int32_t thrusterButton = 0;
    int32_t rotationSpeed = 0;
    uint32_t rotationAccumulator = 0;
    int32_t gravityStrength = 0;
    int32_t gravityDirection = 0;
    int32_t halted = 0;
    int32_t thrustRequest = 0;
    int32_t turnRightRequest = 0;
    int32_t turnLeftRequest = 0;
};

// The state of an instance this movement's settings created (CreateInstance).
MotionState ReadMotionState(const MovementInstanceBase& instance);
// The saved state record of that state, as the control entry saves it, and back.
void EncodeMotionState(const MotionState& state, uint8_t* record);
MotionState DecodeMotionState(const uint8_t* record);

// What a flight reads every frame, without copying the whole state: the internal
// position in pixels and the velocity in tenths of a pixel per frame.
Vector2 ReadPosition(const MovementInstanceBase& instance);
Vector2 ReadVelocity(const MovementInstanceBase& instance);
// Sets the velocity, as a flight that starts already moving does.
void SetVelocity(MovementInstanceBase& instance, Vector2 velocity);

}  // namespace torvane
