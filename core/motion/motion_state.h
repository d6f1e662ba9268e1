// An instance's run-time state as plain data, for the tools that watch a flight
// (the host scripts' replay, the plots): the saved state record's fields, by the
// contract's names, read through a function rather than out of the instance.
#pragma once
#include <stdint.h>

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
// The saved state record of that state, as the control entry saves it.
void EncodeMotionState(const MotionState& state, uint8_t* record);
