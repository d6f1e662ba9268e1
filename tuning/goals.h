// What an author asks of the movement, in play's terms: each goal a kind, its
// target in the goal's own unit, and whether it wins a conflict. `torvane tune`
// and the playground's Goals panel fill these from the goals format
// (goal_reader.h); the solver (solver.h) answers them with settings.
#pragma once
#include <stdint.h>

#include "formats/author_formats.h"  // the goals format: goal kinds, quantities, goal keys
#include "tuning/play_figures.h"

namespace tuning {

using formats::GoalKey;
using formats::GoalKind;
using formats::kGoalKeyCount;
using formats::kGoalKeys;
using formats::kGoalKindCount;
using formats::kQuantities;
using formats::Quantity;

// A target, or a limit met anywhere on its side.
enum class Bound : uint8_t { Target, AtMost, AtLeast };

// Each kind's target counts in its unit (kKindUnits): times in frames,
// accelerations in px/s², speeds in px/s, turning in degrees a second, distances
// in pixels, directions 0..31; a setting stated as a bare number in the setting's own.
struct Goal {
    int32_t key = 0;  // the goal's entry in kGoalKeys, as the author wrote it
    GoalKind kind = GoalKind::HalfTurn;
    double target = 0;
    Bound bound = Bound::Target;
    // A bare number: the setting itself, kept exactly as given.
    bool isSetting = false;
    // "hover": a climb of exactly 0 (neither climbs nor sinks), held tightly.
    bool exact = false;
    double speed = 0;  // Reach, StopTime, StopDistance: px/s
    double angle = 0;  // Turn: degrees
    Heading heading = Heading::Sideways;
    bool preferred = false;
};

inline bool IsLimit(const Goal& goal) { return goal.bound != Bound::Target; }

constexpr int kMaxGoals = 24;
constexpr double kDefaultTolerance = 0.05;

struct Goals {
    Goal goal[kMaxGoals];
    int32_t count = 0;
    // How far a measured figure may be from its target, as a share of the target.
    double tolerance = kDefaultTolerance;
    // What settings no goal asks for keep: the module's defaults, or the settings
    // of a file the author starts from (torvane tune ship.json --half-turn 1s).
    torvane::Settings start;
};

}  // namespace tuning
