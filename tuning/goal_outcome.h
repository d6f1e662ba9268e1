// A goal held against settings: what the settings really give, measured on the
// movement's core (play_figures.h), and how far that is from the goal, counted
// in the goal's tolerance. The formula model gives the same shape of answer from
// the movement's arithmetic alone, for the solver's first, coarse search.
#pragma once
#include "torvane/settings.h"
#include "tuning/goals.h"

namespace tuning {

// A miss counts this many tolerances when the goal never happens (never reaches
// the speed, never stops); how far short it falls is added, so that a search
// still sees which way is better.
constexpr double kNeverMiss = 1e6;

struct Outcome {
    double measured = 0;   // in the goal's unit; for a goal that never happens, the estimate or 0
    bool happens = true;   // false: not within a minute of play (or not at all)
    bool estimated = false;  // `measured` extrapolated from the first second (happens is false)
    double tolerance = 0;  // in the goal's unit; 0 for a stated setting
    double miss = 0;       // (measured - target) / tolerance, graded when it never happens
    // Further from the target than its share, and met only within the least
    // difference counted: a half turn asked in 1 ms, met by a turn in one frame.
    bool pastShare = false;
};

inline bool Met(const Outcome& outcome) { return outcome.miss >= -1 - 1e-9 && outcome.miss <= 1 + 1e-9; }

// How far a figure may be from the goal: a share of the target, never less than
// the smallest difference an author notices (a frame, 1 px/s², one speed unit).
double ToleranceOf(const Goal& goal, double share);
// That smallest difference an author notices, in the goal's unit; 0 for a goal
// met only exactly (a direction, a button, a stated setting).
double NoticedDifference(const Goal& goal);

Outcome MeasureGoal(const Goal& goal, const torvane::Settings& settings, double share);
Outcome ModelGoal(const Goal& goal, const torvane::Settings& settings, double share);

// Which settings a goal's figure depends on, and which of those the search may
// change to meet it. A setting no goal may change keeps its starting value (the
// module's default, Goals::start, or the value a goal states): gravity changes
// only for a gravity goal, deceleration only for goals about braking, holding
// still or sinking. A top speed changes nothing: there is none to set, and
// the answer says so; a limit on it moves thrust, as thrust that gets it going
// across gravity reaches the host's cap and thrust that does not never gets going.
enum Lever : uint8_t { kLeverThrust = 1, kLeverDeceleration = 2, kLeverGravity = 4, kLeverRotation = 8, kLeverSpeed = 16 };
uint8_t LeversOf(GoalKind kind);
uint8_t MovedLevers(GoalKind kind);
uint8_t MovedLevers(const Goal& goal);

}  // namespace tuning
