// The saved run-time state of one instance: 104 bytes, little-endian, written and
// read through the control entry. Position, direction, speed and player live in
// the host's object and are not part of it.
#pragma once
#include <stdint.h>

class MovementInstance;

constexpr uint32_t kMotionStateRecordSize = 104;

// Byte offsets of each field; the last four bytes are filler, written as zero.
constexpr int kStateX = 0;
constexpr int kStateY = 8;
constexpr int kStateVx = 16;
constexpr int kStateVy = 24;
constexpr int kStateGx = 32;
constexpr int kStateGy = 40;
constexpr int kStateDeceleration = 48;
constexpr int kStateThrust = 56;
constexpr int kStateThrusterButton = 64;
constexpr int kStateRotationSpeed = 68;
constexpr int kStateRotationAccumulator = 72;
constexpr int kStateGravityStrength = 76;
constexpr int kStateGravityDirection = 80;
constexpr int kStateHalted = 84;
constexpr int kStateThrustRequest = 88;
constexpr int kStateTurnRightRequest = 92;
constexpr int kStateTurnLeftRequest = 96;
constexpr int kStateFiller = 100;

void EncodeMotionState(const MovementInstance& instance, uint8_t* record);
// Copies all seventeen fields, as stored, into the instance.
void DecodeMotionState(const uint8_t* record, MovementInstance* instance);
