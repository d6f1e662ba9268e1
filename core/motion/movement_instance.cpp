// Initialise and the frame step.
#include "core/motion/movement_instance.h"

#include "contract/host_contract.h"
#include "core/motion/direction.h"
#include "core/motion/truncation.h"
#include "core/motion/turning.h"
#include "core/settings/movement_settings.h"

namespace torvane {

namespace {

// Thruster button -> input bit; any unknown button acts as the up input.
constexpr uint8_t kThrusterMasks[] = {kInputUp, kInputFire1, kInputFire2};

}  // namespace

uint8_t ThrusterMask(int32_t button) {
    // Masks are one byte each, so sizeof is also their count, 3: buttons -1 and 3 both give the up
    // bit.
    if (button < 0 || button >= static_cast<int32_t>(sizeof kThrusterMasks)) return kThrusterMasks[0];
    return kThrusterMasks[button];
}

namespace {

// The host keeps input bytes for its players only; any other index reads nothing
// rather than memory beyond the host's record.
uint8_t PlayerInput(const HostRunContext& context, int32_t player) {
    if (player < 0 || player >= kHostPlayerCount) return 0;
    return context.input[player];
}

}  // namespace

void MovementInstance::Initialise(MovementSettingsBase* base, HostObject* object) {
    MovementSettings* from = static_cast<MovementSettings*>(base);
    PickDirectionRoutine pickDirection = object->context->pickDirection;
    settings = from;
    x = static_cast<double>(object->x);
    y = static_cast<double>(object->y);
    // The speed is stored before the host's routine runs, so pickDirection is handed an object
    // that already has its starting speed.
    object->speed = from->initialSpeed;
    object->direction = pickDirection(object, from->initialDirections);
    Vector2 velocity = VectorAlong(object->direction, static_cast<double>(object->speed));
    vx = velocity.x;
    vy = velocity.y;
    gravityStrength = from->gravityStrength;
    gravityDirection = pickDirection(object, from->gravityDirections);
    Vector2 gravity = VectorAlong(gravityDirection, static_cast<double>(gravityStrength));
    gx = gravity.x;
    gy = gravity.y;
    deceleration = static_cast<double>(from->deceleration);
    rotationSpeed = from->rotationSpeed;
    thrust = static_cast<double>(from->thrustPower);
    halted = 0;
    thrusterButton = from->thrusterButton;
    object->player = from->player;
    rotationAccumulator = 0;
    thrustRequest = 0;
    turnRightRequest = 0;
    turnLeftRequest = 0;
}

// An unhalted frame turns, thrusts, adds gravity, decelerates and then moves, each step using the
// result of the one before. A halted frame skips all that, leaving pending requests for later, but
// still reports and finishes the move.
int32_t MovementInstance::StepFrame(HostObject* object) {
    HostRunContext& context = *object->context;
    const bool scaled = (context.options->flags & kOptionTimeScaled) != 0;
    const double k = context.timeCoefficient;
    // Every "x k" of the model is skipped, not multiplied by 1, when unscaled.
    auto timed = [scaled, k](double value) { return scaled ? value * k : value; };
    int32_t code = kReportMoved;

    if (halted == 0) {
        const uint8_t in = PlayerInput(context, object->player);

        if ((in & kInputDirections) != 0 || turnRightRequest != 0 || turnLeftRequest != 0) {
            // With a rotationSpeed of 25 and k of 0.5 the credit is 12: the fraction is dropped.
            uint32_t credit = static_cast<uint32_t>(
                scaled ? TruncateToInt32(static_cast<double>(rotationSpeed) * k) : rotationSpeed);
            TurnState turn = {object->direction, rotationAccumulator, turnLeftRequest, turnRightRequest};
            PayTurns(&turn, credit, (in & kInputLeft) != 0, (in & kInputRight) != 0);
            object->direction = turn.direction;
            rotationAccumulator = turn.accumulator;
            turnLeftRequest = turn.turnLeftRequest;
            turnRightRequest = turn.turnRightRequest;
        }

        if ((in & ThrusterMask(thrusterButton)) != 0 || thrustRequest != 0) {
            const double power = timed(thrust);
            const SinCosPair heading = DirectionSinCos(object->direction);
            code = kReportThrusted;
            thrustRequest = 0;
            // Screen y grows downwards, hence the minus on vy. Regrouping these products could
            // change the rounding, and so the bits of a flight.
            vx += heading.cos * power * kAccelerationScale;
            vy += (-(heading.sin * power)) * kAccelerationScale;
        }

        vx += timed(gx) * kAccelerationScale;
        vy += timed(gy) * kAccelerationScale;

        const Polar polar = ToPolar(vx, vy);
        double speed = polar.speed - timed(deceleration) * kDecelerationScale;
        // Deceleration can stop the object but not reverse it: a speed of 3 less 5 gives 0, not
        // -2.
        if (speed < 0) speed = 0;
        // The vector is rebuilt even when deceleration is 0; skipping the trip through the angle
        // could change its low bits.
        const SinCosPair rebuilt = SinCos(polar.angle);
        vx = rebuilt.cos * speed;
        vy = -(rebuilt.sin * speed);

        x += timed(vx) * kPositionScale;
        y += timed(vy) * kPositionScale;
        object->speed = TruncateToInt32(speed);
    }

    // Only the speed shown to the host is capped; vx and vy keep their full length, and the
    // position has already moved by them.
    if (object->speed > kSpeedCap) object->speed = kSpeedCap;
    // This routine is called with the new speed and direction but the object's old x and y;
    // finishMove gets the new ones.
    context.reportMotionState(object, code);
    // The host gets whole pixels while the internal x and y keep their fractions, so slow movement
    // adds up over frames.
    object->x = ToHostCoordinate(TruncateToInt32(x));
    object->y = ToHostCoordinate(TruncateToInt32(y));
    context.finishMove(object);
    return 1;
}

}  // namespace torvane
