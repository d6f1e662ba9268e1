#include "tuning/goal_outcome.h"

#include "formats/author_units.h"
#include "torvane/motion_state.h"
#include "tuning/plain_math.h"
#include "tuning/play_rig.h"

using torvane::ReadVelocity;
using torvane::Settings;
using torvane::Vector2;

namespace tuning {
namespace {

// Turning is measured over ten seconds of a held arrow: 6 x R steps exactly.
constexpr int32_t kTurnFrames = 10 * kFramesPerSecond;
// "hover" and "hover when idle" hold tightly: no climb, no fall, to a hundredth of a px/s².
constexpr double kHoldTolerance = 0.01;
// A push below a millionth of a px/s² is the doubles' rounding of none: thrust 0
// across gravity measures -2.6e-7 px/s² from the fall's turning alone.
constexpr double kStill = 1e-6;

struct KindFacts {
    double floor;    // the smallest tolerance, in the goal's unit; 0: exact
    uint8_t depends; // the settings its figure depends on
    uint8_t moves;   // those the search may change for it; the others keep their value
};
constexpr uint8_t kMotion = kLeverThrust | kLeverDeceleration | kLeverGravity;
constexpr uint8_t kStopping = kLeverDeceleration | kLeverGravity;
constexpr KindFacts kFacts[kGoalKindCount] = {
    {1, kLeverRotation, kLeverRotation},                      // HalfTurn: a frame
    {1, kLeverRotation, kLeverRotation},                      // Turn: a frame
    {1, kLeverRotation, kLeverRotation},                      // TurnRate: a degree a second
    {1, kLeverRotation, kLeverRotation},                      // StepTime: a frame
    {1, kLeverGravity, kLeverGravity},                        // Gravity
    {0, 0, 0},                                                // GravityDirection
    {1, kMotion, kLeverThrust},                               // Climb
    {kHoldTolerance, kStopping, kLeverDeceleration},          // HoverIdle
    {1, kMotion, kLeverThrust},                               // Sideways
    {1, kMotion, kLeverThrust | kLeverDeceleration},          // Sink: only the brake tilts it
    {1, kMotion, kLeverThrust},                               // Reach: a frame
    {1, kStopping, kLeverDeceleration},                       // StopTime: a frame
    {1, kStopping, kLeverDeceleration},                       // StopDistance: a pixel
    {units::PxPerSecondOfSpeed(1), kMotion, 0},                      // TopSpeed: a speed unit; only states
    {units::PxPerSecondOfSpeed(0.5), kLeverSpeed, kLeverSpeed},      // InitialSpeed: half a speed unit
    {0, 0, 0},                                                // InitialDirection
    {1, kLeverDeceleration, kLeverDeceleration},              // Deceleration
    {0, 0, 0},                                                // ThrusterButton
    {0, 0, 0},                                                // Player
};

const KindFacts& FactsOf(GoalKind kind) { return kFacts[static_cast<int>(kind)]; }

int32_t LowestDirection(uint32_t mask) {
    for (int32_t direction = 0; direction < kDirections; ++direction)
        if ((mask >> direction & 1u) != 0) return direction;
    return 0;
}

// A target misses by its difference counted in tolerances. A limit misses
// nothing anywhere on its side (past the doubles' rounding at the line), and
// beyond it counts as beyond the tolerance from the first bit: a limit is the
// line itself, not the line plus a margin.
Outcome Judged(const Goal& goal, double share, double measured) {
    Outcome outcome;
    outcome.measured = measured;
    outcome.tolerance = ToleranceOf(goal, share);
    double difference = measured - goal.target;
    outcome.pastShare = !goal.exact && Abs(difference) > Abs(goal.target) * share * (1 + 1e-9);
    if (IsLimit(goal) && outcome.tolerance > 0) {
        double margin = 1e-9 * Max(1, Abs(goal.target));
        bool inside = goal.bound == Bound::AtMost ? difference <= margin : difference >= -margin;
        outcome.miss = inside ? 0 : (difference > 0 ? 1 : -1) + difference / outcome.tolerance;
        return outcome;
    }
    outcome.miss = outcome.tolerance > 0 ? difference / outcome.tolerance : (difference == 0 ? 0 : kNeverMiss);
    return outcome;
}

// A goal that does not happen within a minute. With an estimate (the rate of the
// first second carried on) it is judged on that; without one it misses by
// kNeverMiss tolerances plus `shortfall` more.
Outcome Never(const Goal& goal, double share, double estimate, double shortfall) {
    Outcome outcome = Judged(goal, share, estimate > 0 ? estimate : 0);
    if (!(estimate > 0)) outcome.miss = kNeverMiss + Abs(shortfall);
    outcome.happens = false;
    outcome.estimated = estimate > 0;
    return outcome;
}

// The acceleration a goal of reaching a speed in a time asks for, px/s².
double NeededAcceleration(const Goal& goal) { return goal.target > 0 ? goal.speed / units::SecondsOfFrames(goal.target) : goal.speed; }

Settings Without(const Settings& settings, bool gravity, bool deceleration) {
    Settings copy = settings;
    if (gravity) copy.gravityStrength = 0;
    if (deceleration) copy.deceleration = 0;
    return copy;
}

double Measured(const Goal& goal, const Settings& settings) {
    switch (goal.kind) {
        case GoalKind::HalfTurn: return HalfTurnFrame(settings);
        case GoalKind::Turn: return TurnFrame(settings, StepsOfAngle(goal.angle));
        case GoalKind::TurnRate: return units::DegreesOfDirection(static_cast<double>(StepsInFrames(settings, kTurnFrames))) / units::SecondsOfFrames(kTurnFrames);
        case GoalKind::StepTime: return kTurnFrames / static_cast<double>(StepsInFrames(settings, kTurnFrames));
        case GoalKind::Gravity: return MeasureIdleFall(Without(settings, false, true));
        case GoalKind::GravityDirection: return LowestDirection(settings.gravityDirections);
        case GoalKind::Climb: return MeasurePush(settings, Heading::Up).along;
        case GoalKind::HoverIdle: return MeasureIdleFall(settings);
        case GoalKind::Sideways: return MeasurePush(settings, Heading::Sideways).along;
        case GoalKind::Sink: return MeasurePush(settings, Heading::Sideways).toward;
        case GoalKind::Reach: return FramesToReach(settings, goal.heading, goal.speed);
        case GoalKind::StopTime: return MeasureStop(settings, goal.speed).frames;
        case GoalKind::StopDistance: {
            Stop stop = MeasureStop(settings, goal.speed);
            return stop.frames < 0 ? -1 : stop.pixels;
        }
        case GoalKind::TopSpeed: {
            // What thrust held across gravity gets the host's speed to in a minute:
            // the cap, or what it got to. Thrust that does not get it going across
            // gives none, though gravity may carry it as fast as falling does.
            double push = MeasurePush(settings, Heading::Sideways).along;
            if (!(push > kStill)) return 0;
            if (FramesToCap(settings, Heading::Sideways) >= 0) return units::PxPerSecondOfSpeed(kSpeedCap);
            return push * units::SecondsOfFrames(kMeasureFrames);
        }
        case GoalKind::InitialSpeed: return units::PxPerSecondOfSpeed(settings.initialSpeed);
        case GoalKind::InitialDirection: return LowestDirection(settings.initialDirections);
        case GoalKind::Deceleration: {
            // What one frame takes off a speed at the cap, with gravity aside.
            PlayRig rig;
            StartFlight(&rig, Without(settings, true, false), 0, kSpeedCap);
            StepFlight(&rig, 0);
            Vector2 velocity = ReadVelocity(*rig.instance);
            double speed = Sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
            return units::PxPerSecond2OfSpeedChange(kSpeedCap - speed);
        }
        case GoalKind::ThrusterButton: return settings.thrusterButton;
        case GoalKind::Player: return settings.player;
    }
    return 0;
}

// The value of the setting a goal states as a bare number.
double SettingValue(const Goal& goal, const Settings& settings) {
    switch (goal.kind) {
        case GoalKind::Gravity: return settings.gravityStrength;
        case GoalKind::Deceleration: return settings.deceleration;
        default: return settings.initialSpeed;
    }
}

}  // namespace

double NoticedDifference(const Goal& goal) {
    if (goal.isSetting) return 0;
    return goal.exact ? kHoldTolerance : FactsOf(goal.kind).floor;
}

double ToleranceOf(const Goal& goal, double share) {
    double floor = NoticedDifference(goal);
    if (floor == 0) return 0;
    return goal.exact ? floor : Max(Abs(goal.target) * share, floor);
}

uint8_t LeversOf(GoalKind kind) { return FactsOf(kind).depends; }
uint8_t MovedLevers(GoalKind kind) { return FactsOf(kind).moves; }
uint8_t MovedLevers(const Goal& goal) {
    return goal.kind == GoalKind::TopSpeed && IsLimit(goal) ? static_cast<uint8_t>(kLeverThrust) : MovedLevers(goal.kind);
}

Outcome MeasureGoal(const Goal& goal, const Settings& settings, double share) {
    if (goal.isSetting) return Judged(goal, share, SettingValue(goal, settings));
    double measured = Measured(goal, settings);
    bool timed = goal.kind == GoalKind::Reach || goal.kind == GoalKind::StopTime || goal.kind == GoalKind::StopDistance ||
                 goal.kind == GoalKind::HalfTurn || goal.kind == GoalKind::Turn;
    if (!timed || measured >= 0) return Judged(goal, share, measured);

    // It does not happen within a minute: estimate from the rate it goes at.
    switch (goal.kind) {
        case GoalKind::Reach: {
            double push = MeasurePush(settings, goal.heading).along;
            double needed = NeededAcceleration(goal);
            return Never(goal, share, push > 0 ? units::FramesOfSeconds(goal.speed / push) : 0, needed - push);
        }
        case GoalKind::StopTime:
        case GoalKind::StopDistance: {
            double fall = MeasureIdleFall(settings);
            if (fall > 0) return Never(goal, share, 0, fall);  // gravity wins: it never stops
            double brake = units::PxPerSecond2OfDeceleration(static_cast<double>(settings.deceleration));
            if (!(brake > 0)) return Never(goal, share, 0, goal.speed);
            double estimate = goal.kind == GoalKind::StopTime ? units::FramesOfSeconds(goal.speed / brake)
                                                              : goal.speed * goal.speed / (2 * brake);
            return Never(goal, share, estimate, 0);
        }
        default: return Never(goal, share, 0, goal.target);
    }
}

Outcome ModelGoal(const Goal& goal, const Settings& settings, double share) {
    if (goal.isSetting) return MeasureGoal(goal, settings, share);
    // The movement's arithmetic per frame, in px/s²: thrust, gravity's pull, the brake.
    double a = units::PxPerSecond2OfPower(static_cast<double>(settings.thrustPower));
    double g = units::PxPerSecond2OfPower(Abs(static_cast<double>(settings.gravityStrength)));
    double b = units::PxPerSecond2OfDeceleration(static_cast<double>(settings.deceleration));
    // Straight against gravity the two cancel first; across it the velocity turns
    // toward thrust plus gravity, and the brake takes its share off each. Where
    // the brake wins the object stays still; the model keeps the shortfall as a
    // negative figure instead, so that the search sees which way to go.
    double climb = a - g - b;
    double length = Sqrt(a * a + g * g);
    double gain = length - b;
    double across = length > 0 ? gain * a / length : -b;
    double sink = length > 0 ? gain * g / length : 0;
    double down = a + g - b;
    double fall = Max(g - b, 0);
    switch (goal.kind) {
        case GoalKind::Gravity: return Judged(goal, share, g);
        case GoalKind::Climb: return Judged(goal, share, climb);
        case GoalKind::HoverIdle: return Judged(goal, share, fall);
        case GoalKind::Sideways: return Judged(goal, share, across);
        case GoalKind::Sink: return Judged(goal, share, sink);
        case GoalKind::Deceleration: return Judged(goal, share, b);
        case GoalKind::TopSpeed: return Judged(goal, share, across > 0 ? units::PxPerSecondOfSpeed(kSpeedCap) : 0);
        case GoalKind::Reach: {
            constexpr int kHeadings = 3;
            double headings[kHeadings] = {climb, across, down};
            double push = headings[static_cast<int>(goal.heading)];
            if (push > 0) return Judged(goal, share, units::FramesOfSeconds(goal.speed / push));
            return Never(goal, share, 0, NeededAcceleration(goal) - push);
        }
        case GoalKind::StopTime:
        case GoalKind::StopDistance:
            if (fall > 0) return Never(goal, share, 0, fall);
            if (!(b > 0)) return Never(goal, share, 0, goal.speed);
            return Judged(goal, share, goal.kind == GoalKind::StopTime ? units::FramesOfSeconds(goal.speed / b)
                                                                       : goal.speed * goal.speed / (2 * b));
        default: return MeasureGoal(goal, settings, share);
    }
}

}  // namespace tuning
