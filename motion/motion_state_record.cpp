/*
 * Converts an instance's run-time fields to and from a fixed little-endian record. Encoding and
 * decoding mirror each other through the same header offsets, so a field added, moved or resized
 * in one must change in the other. Neither takes a length: the caller supplies a buffer of
 * kMotionStateRecordSize bytes.
 */
#include "motion/motion_state_record.h"

#include "motion/movement_instance.h"
#include "platform/little_endian.h"

// Eight doubles take 64 bytes, nine 32-bit fields 36 and the filler 4, which makes 104.
void EncodeMotionState(const MovementInstance& m, uint8_t* record) {
    StoreLeDouble(record + kStateX, m.x);
    StoreLeDouble(record + kStateY, m.y);
    StoreLeDouble(record + kStateVx, m.vx);
    StoreLeDouble(record + kStateVy, m.vy);
    StoreLeDouble(record + kStateGx, m.gx);
    StoreLeDouble(record + kStateGy, m.gy);
    StoreLeDouble(record + kStateDeceleration, m.deceleration);
    StoreLeDouble(record + kStateThrust, m.thrust);
    // Signed fields pass through uint32_t with their bit pattern kept: -1 is stored as four FF
    // bytes and decodes to -1 again.
    StoreLe32(record + kStateThrusterButton, static_cast<uint32_t>(m.thrusterButton));
    StoreLe32(record + kStateRotationSpeed, static_cast<uint32_t>(m.rotationSpeed));
    StoreLe32(record + kStateRotationAccumulator, m.rotationAccumulator);
    StoreLe32(record + kStateGravityStrength, static_cast<uint32_t>(m.gravityStrength));
    StoreLe32(record + kStateGravityDirection, static_cast<uint32_t>(m.gravityDirection));
    StoreLe32(record + kStateHalted, static_cast<uint32_t>(m.halted));
    StoreLe32(record + kStateThrustRequest, static_cast<uint32_t>(m.thrustRequest));
    StoreLe32(record + kStateTurnRightRequest, static_cast<uint32_t>(m.turnRightRequest));
    StoreLe32(record + kStateTurnLeftRequest, static_cast<uint32_t>(m.turnLeftRequest));
    // Without this the last four bytes would keep whatever the buffer held, and equal states could
    // give different records.
    StoreLe32(record + kStateFiller, 0);
}

// Overwrites only the recorded fields; anything else in the instance keeps its value. The filler
// is not read.
void DecodeMotionState(const uint8_t* record, MovementInstance* m) {
    m->x = LoadLeDouble(record + kStateX);
    m->y = LoadLeDouble(record + kStateY);
    m->vx = LoadLeDouble(record + kStateVx);
    m->vy = LoadLeDouble(record + kStateVy);
    m->gx = LoadLeDouble(record + kStateGx);
    m->gy = LoadLeDouble(record + kStateGy);
    m->deceleration = LoadLeDouble(record + kStateDeceleration);
    m->thrust = LoadLeDouble(record + kStateThrust);
    m->thrusterButton = static_cast<int32_t>(LoadLe32(record + kStateThrusterButton));
    m->rotationSpeed = static_cast<int32_t>(LoadLe32(record + kStateRotationSpeed));
    m->rotationAccumulator = LoadLe32(record + kStateRotationAccumulator);
    m->gravityStrength = static_cast<int32_t>(LoadLe32(record + kStateGravityStrength));
    m->gravityDirection = static_cast<int32_t>(LoadLe32(record + kStateGravityDirection));
    m->halted = static_cast<int32_t>(LoadLe32(record + kStateHalted));
    m->thrustRequest = static_cast<int32_t>(LoadLe32(record + kStateThrustRequest));
    m->turnRightRequest = static_cast<int32_t>(LoadLe32(record + kStateTurnRightRequest));
    m->turnLeftRequest = static_cast<int32_t>(LoadLe32(record + kStateTurnLeftRequest));
}
