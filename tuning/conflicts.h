// Where goals cannot all be met: which goals, why, by how much, and what each
// would give if it won. A goal that misses is solved again on its own: if it
// still misses, the reason lies in the movement itself (whole-number settings,
// turns that land on whole frames, no top speed, no stop against gravity);
// otherwise the smallest set of goals that cannot be met together is found, two
// goals at a time, then three, within a bounded number of searches (a file of
// many goals: past the bound, a group is every goal sharing settings with it).
#pragma once
#include <stdint.h>

#include "tuning/solver.h"

namespace tuning {

enum class Relation : uint8_t {
    WholeNumbers,            // one goal: the setting that meets it would lie between two whole numbers
    OutOfReach,              // one goal: no value of the setting that decides it comes close
    TurnFrames,              // one turning goal: whole turn credit a frame, 100 to a step
    NoTopSpeed,              // a top speed: there is none but the host's cap
    NeverStops,              // a stop against gravity: deceleration must first hold it still
    StatedSetting,           // one goal: a setting stated as a bare number rules it out
    PushIsClimbPlusGravity,  // thrust across gravity pushes the climb plus gravity's pull
    SinkFollowsThrust,       // thrusting across, the sinking follows thrust, gravity and the brake
    OneRotationSpeed,        // turning goals that ask for different rotation speeds
    OneDeceleration,         // braking goals that ask for different decelerations
    Shared,                  // goals that share settings in another way
};
constexpr int kRelationCount = static_cast<int>(Relation::Shared) + 1;

constexpr int kMaxConflictGoals = 4;
constexpr int kMaxConflicts = 8;

// What a group's alternative for one of its goals is, as one change to the
// goals' own winners (groups only): with none preferred, that goal wins; with
// others preferred, it wins too; preferred itself, it no longer does. Same: the
// change gives every figure the answer gives, and there is nothing to say.
enum class Alternative : uint8_t { Wins, WinsToo, WinsNot, Same };

struct Conflict {
    Relation relation = Relation::Shared;
    int32_t goalCount = 0;
    int32_t goal[kMaxConflictGoals] = {};  // indices into Goals
    // ifWins[w][m]: goal m's measured figure under goal w's alternative (groups
    // only); ifWinsAll[w][i] the same for every goal i of Goals, so that an
    // alternative names every goal whose figure it changes.
    Alternative alternative[kMaxConflictGoals] = {};
    double ifWins[kMaxConflictGoals][kMaxConflictGoals] = {};
    double ifWinsAll[kMaxConflictGoals][kMaxGoals] = {};
    // WholeNumbers and TurnFrames: the setting (an index into the contract's
    // settings fields), two whole values on either side of the goal, and the
    // goal's measured figure at each. StatedSetting: the setting, its stated
    // value (low) and the value that would meet the goal (high), with the
    // figures. OutOfReach: the setting and its closest value (low), with its figure.
    int32_t field = 0;
    int64_t low = 0, high = 0;  // as the setting holds them, signed or not
    // OutOfReach of a goal two settings decide together (sinking: thrust and
    // deceleration): the other setting, and its value at the closest found
    // (-1: none); number[0] then gravity's pull, px/s².
    int32_t alsoField = -1;
    int64_t also = 0;
    // OutOfReach: the closest value is the end of the setting's range, the most
    // (+1) or the least (-1) it may be, and no value past it exists; 0: within.
    int32_t end = 0;
    double lowMeasured = 0, highMeasured = 0;
    // PushIsClimbPlusGravity: gravity's pull, the climb and the push across the
    // goals ask for (px/s²), and the whole gravity setting that would let both be met;
    // `end` -1 when no gravity does (the push across below the climb), +1 when
    // it would be stronger than the strongest gravity setting, 2 when no whole
    // setting near it meets both (number[3] then the pull asked, as a setting).
    // NeverStops: gravity's pull and the deceleration setting that holds it
    // (and in lowMeasured the slowest stop found within a minute).
    // NoTopSpeed: the frames thrust across gravity takes to the host's cap (-1: never gets going).
    double number[4] = {};
};

struct Answer {
    Solution solution;
    Conflict conflict[kMaxConflicts];
    int32_t conflictCount = 0;
    // The frames of trial flight the answer took (work.h), and where the bound
    // stopped it: the settings' search before it settled, or explaining the
    // misses (some left unexplained, or a conflict's figures from a search that
    // did not settle).
    int64_t frames = 0;
    bool searchStopped = false;
    bool explanationsStopped = false;
};

// The most frames of trial flight an answer takes: kAnswerFrames, and past it
// only the measuring of every goal once by the search that ran out of work and
// by the last conflict's searches for what each goal would give if it won, the
// whole values on either side of a lone goal, and each conflict's own figures
// (a top speed's climb to the cap, the deceleration that holds it still), each
// no more than measuring a goal.
constexpr int64_t kMostAnswerFrames =
    kAnswerFrames + ((kMaxConflictGoals + 1) * kMaxGoals + 3 + kMaxConflicts) * kMostGoalFrames;

void AnswerGoals(const Goals& goals, Answer* answer);

// Whether a figure differs from another past the doubles' rounding.
bool FigureChanged(double a, double b);

}  // namespace tuning
