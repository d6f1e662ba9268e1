// The small operations the host calls between frames.
#include "contract/host_contract.h"
#include "core/motion/direction.h"
#include "core/motion/movement_instance.h"
#include "core/motion/truncation.h"

namespace torvane {

namespace {

// Speeds, deceleration, rotation speed and gravity from outside stay in 0..250.
int32_t ClampSetting(int32_t value) {
    if (value < 0) return 0;
    if (value > kSettingLimit) return kSettingLimit;
    return value;
}

// A placed coordinate keeps the old sub-pixel fraction, with the sign modf gives.
double Rebase(double old, int32_t whole) {
    // Modf splits toward zero, so the fraction carries the old position's sign: old 12.75 placed
    // at 40 gives 40.75, but old -3.25 gives 39.75.
    double integral;
    return Modf(old, &integral) + static_cast<double>(whole);
}

}  // namespace

void MovementInstance::PlaceAt(HostObject* object, int32_t newX, int32_t newY) {
    PlaceAtX(object, newX);
    PlaceAtY(object, newY);
}

void MovementInstance::PlaceAtX(HostObject* object, int32_t newX) {
    // The host's copy is cut to 16 bits while x keeps the full value: 70000 leaves 4464 in
    // object->x and 70000 plus the old fraction in x.
    object->x = ToHostCoordinate(newX);
    x = Rebase(x, newX);
}

void MovementInstance::PlaceAtY(HostObject* object, int32_t newY) {
    object->y = ToHostCoordinate(newY);
    y = Rebase(y, newY);
}

// Velocity is left alone, so the vector is still there when Resume clears the flag.
void MovementInstance::Halt(HostObject*, int32_t) { halted = 1; }

void MovementInstance::Resume(HostObject*) { halted = 0; }

void MovementInstance::BounceBack(HostObject* object, int32_t flag) {
    if (flag != 0) {
        int32_t outX = 0;
        int32_t outY = 0;
        // The search starts from the host's whole-pixel position, not from x and y.
        object->context->resolveBouncePosition(object, object->x, object->y, object->bounceFirst,
                                               object->bounceSecond, 0, 1, &outX, &outY);
        object->x = outX;
        object->y = outY;
        // Unlike PlaceAtX and PlaceAtY, this drops the sub-pixel fraction, so both positions agree
        // exactly.
        x = static_cast<double>(outX);
        y = static_cast<double>(outY);
    }
    ReverseVelocity(object);
}

// Only the vector flips; object->direction and object->speed keep their values.
void MovementInstance::ReverseVelocity(HostObject*) {
    vx = -vx;
    vy = -vy;
}

void MovementInstance::ApplySpeed(HostObject* object, int32_t value) {
    int32_t speed = ClampSetting(value);
    // QuerySpeed reads this field back, so a request for 300 reports 250.
    object->speed = speed;
    // The new velocity follows object->direction, whatever way the old vector pointed.
    Vector2 velocity = VectorAlong(object->direction, static_cast<double>(speed));
    vx = velocity.x;
    vy = velocity.y;
}

void MovementInstance::ApplyDirection(HostObject* object, int32_t direction) {
    // Speed comes from the vector, not object->speed, and must be taken before vx and vy are
    // overwritten below.
    double speed = ToPolar(vx, vy).speed;
    object->direction = direction;
    Vector2 velocity = VectorAlong(direction, speed);
    vx = velocity.x;
    vy = velocity.y;
}

void MovementInstance::ApplyDeceleration(HostObject*, int32_t value) {
    deceleration = static_cast<double>(ClampSetting(value));
}

void MovementInstance::ApplyRotationSpeed(HostObject*, int32_t value) { rotationSpeed = ClampSetting(value); }

void MovementInstance::ApplyGravityStrength(HostObject*, int32_t value) {
    gravityStrength = ClampSetting(value);
    // gx and gy are derived from strength and direction, so they must be rebuilt whenever the
    // strength changes.
    Vector2 gravity = VectorAlong(gravityDirection, static_cast<double>(gravityStrength));
    gx = gravity.x;
    gy = gravity.y;
}

int32_t MovementInstance::QuerySpeed(HostObject* object) { return object->speed; }
// Drops any fraction: 12.9 reports 12.
int32_t MovementInstance::QueryThrust(HostObject*) { return TruncateToInt32(thrust); }
int32_t MovementInstance::QueryDeceleration(HostObject*) { return TruncateToInt32(deceleration); }
int32_t MovementInstance::QueryGravityStrength(HostObject*) { return gravityStrength; }

}  // namespace torvane
