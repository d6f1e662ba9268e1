// Goal sets answered with settings, and those settings flown by the simulator:
// every goal's figure, measured on a flight that does not go through the
// tuning's own host, is within the goal's tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tuning/goal_reader.h"
#include "tuning/setting_ranges.h"
#include "tuning/solver.h"
#include "tuning/tests/flights.h"

using torvane::Settings;

namespace {

using namespace tuning;

using GoalWords = std::vector<std::vector<const char*>>;  // each: the key, then its parts

// The first word of each row is the key and the rest are its parts, so a bare {"hoverIdle"} passes
// a part count of 0. The tests below pair goals.goal[i] with row i of the words, so the rows must
// stay in the order they are added.
Goals GoalsOf(const GoalWords& words) {
    Goals goals;
    for (const auto& goal : words) {
        ReadResult read = AddGoal(&goals, GoalKeyOfName(goal[0]), goal.data() + 1, static_cast<int32_t>(goal.size() - 1));
        // A non-fatal check, because gtest's ASSERT macros need a function returning void. A
        // refused goal is reported by its key and reading goes on.
        EXPECT_EQ(read.status, ReadStatus::Ok) << goal[0];
    }
    return goals;
}

// The lowest direction set in a mask of 32: bits 8 and 24 together give 8. An empty mask gives 0,
// the same answer as a mask holding direction 0 alone.
int LowestOf(uint32_t mask) {
    for (int d = 0; d < kDirections; ++d)
        if ((mask >> d & 1u) != 0) return d;
    return 0;
}

// The simulator's flight of the case a goal describes, and the goal's figure from it.
class Simulated {
public:
    explicit Simulated(const Settings& settings) : settings_(settings), json_(SettingsToJson(settings)) {
        // The direction gravity really pulls, kept in 0..31. A negative strength pulls the
        // opposite way, half a turn or 16 steps round: direction 24 at strength -10 gives (24 +
        // 16) % 32 = 8.
        pull_ = (LowestOf(settings.gravityDirections) + (settings.gravityStrength < 0 ? 16 : 0)) % kDirections;
    }

    // Each figure comes out in the unit its goal's target uses, such as frames, px/s², degrees a
    // second or pixels, so the test can compare the two directly. An event that does not happen
    // within the flight gives -1.
    double Figure(const Goal& goal) const {
        // Indexed by the number of the goal's Heading, so the order here must follow that enum:
        // against the pull, across it, along it. With a pull of 24 the entries wrap to 8, 0 and
        // 24.
        const int headings[] = {pull_ + 16, pull_ + 8, pull_};
        int heading = headings[static_cast<int>(goal.heading)] % kDirections;
        switch (goal.kind) {
            case GoalKind::HalfTurn: return TurnOf(16);
            // A step is 360 / 32 = 11.25 degrees, and a part of a step needs a whole one: 90
            // degrees is 8 steps, 100 is 9. Taking off 1e-9 keeps a quotient that rounding left a
            // hair above a whole number from costing an extra step.
            case GoalKind::Turn: return TurnOf(static_cast<int>(std::ceil(goal.angle / 11.25 - 1e-9)));
            // 600 frames are ten seconds. If 80 steps are turned in them, the rate is 80 x 11.25 /
            // 10 = 90 degrees a second, and the step time below is 600 / 80 = 7.5 frames.
            case GoalKind::TurnRate: return StepsIn600() * 11.25 / 10;
            case GoalKind::StepTime: return 600.0 / StepsIn600();
            case GoalKind::Gravity:
                if (goal.isSetting) return settings_.gravityStrength;
                // Speed gained from rest in one second equals the acceleration in px/s². The brake
                // is off so that gravity's pull is read alone: strength 10 gives 24.
                return AlongPx(Flight(pull_, 0, kFramesPerSecond, {}, false).trace.back(), pull_);
            case GoalKind::Climb: return AlongPx(Flight(pull_ + 16, 0, kFramesPerSecond, {"up"}).trace.back(), (pull_ + 16) % 32);
            // The same fall as for gravity but with the brake left on, so a deceleration strong
            // enough to hold the object gives 0.
            case GoalKind::HoverIdle: return AlongPx(Flight(pull_, 0, kFramesPerSecond, {}).trace.back(), pull_);
            case GoalKind::Sideways: return AlongPx(Flight(pull_ + 8, 0, kFramesPerSecond, {"up"}).trace.back(), (pull_ + 8) % 32);
            // The same flight as the sideways push, read along the pull instead of along the
            // facing. Brake and thrust both shape this figure, so it can be well below gravity's
            // own pull.
            case GoalKind::Sink: return AlongPx(Flight(pull_ + 8, 0, kFramesPerSecond, {"up"}).trace.back(), pull_);
            case GoalKind::Reach: {
                // The first frame within kReachedShare of the wanted speed counts, since a speed
                // approached in small gains may sit just under it.
                for (const ReplayRow& row : Flight(heading, 0, kMeasureFrames, {"up"}).trace)
                    if (AlongPx(row, heading) >= goal.speed * (1 - kReachedShare)) return row.frame;
                return -1;
            }
            case GoalKind::StopTime:
            case GoalKind::StopDistance: {
                // Launched across the pull with nothing held. A speed unit is 6 px/s, so 300 px/s
                // becomes 50; the cast drops fractions, so a goal speed that is no multiple of 6
                // would fly slower than asked.
                ReplayResult run = Flight(pull_ + 8, static_cast<int>(goal.speed / 6), kMeasureFrames, {});
                // One frame at zero speed is not yet a stop, because gravity may move the object
                // again on the next. Two in a row are needed, and the bound on i + 1 keeps the
                // second read inside the trace.
                for (size_t i = 0; i + 1 < run.trace.size(); ++i)
                    if (SpeedOf(run.trace[i]) == 0 && SpeedOf(run.trace[i + 1]) == 0)
                        return goal.kind == GoalKind::StopTime ? run.trace[i].frame : std::hypot(run.trace[i].x, run.trace[i].y);
                return -1;
            }
            case GoalKind::InitialSpeed: return goal.isSetting ? settings_.initialSpeed : settings_.initialSpeed * 6.0;
            case GoalKind::InitialDirection: return LowestOf(settings_.initialDirections);
            case GoalKind::GravityDirection: return LowestOf(settings_.gravityDirections);
            case GoalKind::ThrusterButton: return settings_.thrusterButton;
            case GoalKind::Player: return settings_.player;
            case GoalKind::Deceleration: return goal.isSetting ? settings_.deceleration : 1.44 * settings_.deceleration;
            // A top speed has no flight here and falls through to the reported failure, so the
            // goal sets flown through this class leave that key out.
            case GoalKind::TopSpeed: break;
        }
        ADD_FAILURE() << "no flight for this goal";
        return 0;
    }

private:
    // Held buttons are the settings' thruster, for the settings' player.
    ReplayResult Flight(int facing, int speedUnits, int frames, std::vector<const char*> held, bool braking = true) const {
        // Each flight alters its own copy, so the solved settings in json_ stay as they were for
        // the next figure.
        Json settings = json_;
        settings["initialDirections"] = {facing % kDirections};
        settings["initialSpeed"] = speedUnits;
        if (!braking) settings["deceleration"] = 0;
        const char* thrusters[] = {"up", "fire1", "fire2"};
        // "up" stands for thrust in the callers and is swapped for the button the settings name.
        // The list above must follow thrusterButton's numbering. `held` was passed by value, so
        // the caller's list is untouched.
        for (const char*& button : held)
            if (std::string(button) == "up") button = thrusters[settings_.thrusterButton];
        Json scenario = {{"frames", frames}};
        if (!held.empty()) scenario["inputs"] = Json::array({{{"player", settings_.player}, {"hold", held}}});
        return Fly(settings, scenario);
    }

    // Starts facing 0, which the step counters below rely on when they begin with `before` at 0.
    // Any other start would be counted as steps turned.
    ReplayResult Turning(int frames) const {
        Json settings = json_;
        settings["initialDirections"] = {0};
        return Fly(settings, {{"frames", frames}, {"inputs", Json::array({{{"player", settings_.player}, {"hold", {"left"}}}})}});
    }

    // Steps from one direction to another, counted in the rising sense and wrapped to 0..31: from
    // 31 to 0 is (-31 + 32) % 32 = 1. The inner remainder can be negative in C++, hence the added
    // 32. A full turn within one frame would read as 0.
    static int Step(int from, int to) { return ((to - from) % kDirections + kDirections) % kDirections; }

    // The frame on which an arrow held from rest has turned `count` steps.
    double TurnOf(int count) const {
        int steps = 0, before = 0;
        for (const ReplayRow& row : Turning(kMeasureFrames).trace) {
            steps += Step(before, row.direction);
            before = row.direction;
            if (steps >= count) return row.frame;
        }
        return -1;
    }

    // Counted over ten seconds rather than one, so that a slow rotation still yields enough whole
    // steps for a usable average.
    double StepsIn600() const {
        int steps = 0, before = 0;
        for (const ReplayRow& row : Turning(600).trace) {
            steps += Step(before, row.direction);
            before = row.direction;
        }
        return steps;
    }

    Settings settings_;
    Json json_;
    int pull_;
};

struct GoalSet {
    const char* name;
    GoalWords goals;
};

TEST(Solver, GoalSetsAreMetOnTheSimulatorsFlights) {
    const GoalSet sets[] = {
        {"a half turn in about a second, a slow climb against gravity 10",
         {{"halfTurn", "1s"}, {"gravity", "10"}, {"climb", "15px/s2"}}},
        {"turning by rate", {{"turnRate", "90deg/s"}}},
        {"turning by step", {{"stepTime", "7.5f"}}},
        {"a quick start across, no gravity", {{"gravity", "0"}, {"reach", "300px/s", "1s"}}},
        {"a slow rise to 300 px/s", {{"gravity", "10"}, {"reach", "300px/s", "2s", "up"}}},
        {"a quick stop, no gravity", {{"gravity", "0"}, {"stop", "300px/s", "0.5s"}}},
        {"a short stop against gravity", {{"gravity", "10"}, {"stop", "300px/s", "80px"}}},
        {"a hover", {{"gravity", "20"}, {"climb", "hover"}}},
        {"a climb that holds still when idle", {{"gravity", "10"}, {"climb", "15px/s2"}, {"hoverIdle"}}},
        {"a push across with little sinking", {{"gravity", "10"}, {"sideways", "60px/s2"}, {"sink", "10px/s2"}}},
        // Thrust and deceleration together, along no line a move of the walk follows.
        {"sinking slower than gravity pulls", {{"sink", "10px/s2"}}},
        {"sinking at a tenth of gravity's pull", {{"sink", "5px/s2"}}},
        {"sinking at 20 px/s²", {{"sink", "20px/s2"}}},
        {"the start and the controls",
         {{"initialSpeed", "120px/s"}, {"initialDirection", "right"}, {"thrusterButton", "fire1"}, {"player", "2"}}},
        {"gravity pulling up, a climb down", {{"gravity", "24px/s2"}, {"gravityDirection", "up"}, {"climb", "10px/s2"}}},
        {"a brake and a push", {{"deceleration", "14.4px/s2"}, {"sideways", "60px/s2"}, {"gravity", "0"}}},
        {"a quarter turn, and a push across kept below a limit",
         {{"turn", "90deg", "0.5s"}, {"gravity", "10"}, {"climb", "15px/s2"}, {"sideways", "<=60px/s2"}}},
        {"a reach within a limit, no gravity", {{"gravity", "0"}, {"reach", "300px/s", "<=1s"}}},
        {"everything at once",
         {{"halfTurn", "0.75s"}, {"gravity", "15"}, {"climb", "30px/s2"}, {"stop", "300px/s", "3s"},
          {"reach", "300px/s", "3s", "down"}}},
    };
    for (const GoalSet& set : sets) {
        SCOPED_TRACE(set.name);
        Goals goals = GoalsOf(set.goals);
        Solution solution;
        Solve(goals, &solution);
        // Flies the answer's settings afresh, so an error in the tuning's own measuring cannot
        // hide behind its own verdict.
        Simulated flown(solution.settings);
        for (int i = 0; i < goals.count; ++i) {
            const Goal& goal = goals.goal[i];
            SCOPED_TRACE(set.goals[static_cast<size_t>(i)][0]);
            const Outcome& outcome = solution.outcome[i];
            EXPECT_TRUE(Met(outcome)) << "measured " << outcome.measured << " for " << goal.target;
            double simulated = flown.Figure(goal);
            // Far tighter than the goal's tolerance: the solver's measurement and the simulator's
            // flight must be the same number, not merely both acceptable.
            EXPECT_NEAR(simulated, outcome.measured, 1e-9);
            // A limit is checked on its own side with no tolerance beyond rounding, while an exact
            // target may be missed by the outcome's tolerance either way.
            if (goal.bound == Bound::AtMost) EXPECT_LE(simulated, goal.target + 1e-9);
            else if (goal.bound == Bound::AtLeast) EXPECT_GE(simulated, goal.target - 1e-9);
            else EXPECT_LE(std::abs(simulated - goal.target), outcome.tolerance + 1e-9);
        }
    }
}

// Settings no goal may change keep the module's defaults; stated ones are kept.
TEST(Solver, WhatNoGoalAsksForStaysAsItWas) {
    Goals goals = GoalsOf({{"halfTurn", "1s"}});
    Solution solution;
    Solve(goals, &solution);
    Settings defaults;
    // One second is 60 frames, and half a turn lands on frame ceil(1600 / R): 27 gives 60 exactly,
    // 26 gives 62 and 28 gives 58.
    EXPECT_EQ(solution.settings.rotationSpeed, 27);
    EXPECT_EQ(solution.settings.thrustPower, defaults.thrustPower);
    EXPECT_EQ(solution.settings.gravityStrength, defaults.gravityStrength);
    EXPECT_EQ(solution.settings.deceleration, defaults.deceleration);
    // A climb moves thrust only: gravity stays 20, deceleration 0.
    Solve(GoalsOf({{"climb", "15px/s2"}}), &solution);
    EXPECT_EQ(solution.settings.gravityStrength, 20);
    EXPECT_EQ(solution.settings.deceleration, 0u);
    EXPECT_EQ(solution.settings.thrustPower, 26u);  // 2.4 x (26 - 20) = 14.4 px/s²
    // A stated deceleration holds even where the stop would want another.
    Solve(GoalsOf({{"deceleration", "5"}, {"gravity", "0"}, {"stop", "300px/s", "1s"}}), &solution);
    // 5 units brake at 7.2 px/s², so stopping from 300 px/s takes over 41 seconds. One second
    // would need about 208 units, yet the stated value stands and the stop is missed.
    EXPECT_EQ(solution.settings.deceleration, 5u);
}

// A limit is met anywhere on its side: a setting only limits move keeps its
// starting value where that meets them, and otherwise takes the nearest value
// that does, not the smallest there is.
TEST(Solver, ALimitKeepsTheStartingValueWhereThatMeetsIt) {
    Settings slow;  // thrust 10: a push across of 24 px/s²
    slow.thrustPower = 10;
    Settings moving;
    moving.initialSpeed = 30;  // 180 px/s
    Settings idle;
    idle.thrustPower = 0;
    struct LimitCase {
        const char* name;
        GoalWords goals;
        Settings start;
        // An index into contract::kSettingsFields, naming the one setting whose solved value the
        // case checks.
        int32_t field;
        int64_t value;
        // The index in `goals` of the goal marked as preferred; -1 marks none.
        int preferred = -1;
    };
    // Expected values sit on the edge of the limit when the start breaks it. Thrust 20 pushes 48
    // px/s² across, 17 still 40.8, and 16 gives 38.4. For a start of at most 100 px/s, 17 units
    // are 102 and 16 are 96.
    const LimitCase cases[] = {
        {"a push across below 40 px/s²: thrust 16, 38.4", {{"sideways", "<=40px/s2"}}, Settings{}, contract::setting::thrustPower, 16},
        {"met by the start's thrust", {{"sideways", "<=40px/s2"}}, slow, contract::setting::thrustPower, 10},
        {"gravity below 30 px/s²: 12, 28.8", {{"gravity", "<=30px/s2"}}, Settings{}, contract::setting::gravityStrength, 12},
        {"gravity above 30 px/s², met by the default", {{"gravity", ">=30px/s2"}}, Settings{}, contract::setting::gravityStrength, 20},
        {"a starting speed met standing still", {{"initialSpeed", "<=100px/s"}}, Settings{}, contract::setting::initialSpeed, 0},
        {"a starting speed brought below 100 px/s", {{"initialSpeed", "<=100px/s"}}, moving, contract::setting::initialSpeed, 16},
        {"a starting speed of at least 100 px/s", {{"initialSpeed", ">=100px/s"}}, Settings{}, contract::setting::initialSpeed, 17},
        {"half a turn in a second or more, met by the default", {{"halfTurn", ">=1s"}}, Settings{}, contract::setting::rotationSpeed, 10},
        {"a stop within 80 px", {{"stop", "300px/s", "<=80px"}}, Settings{}, contract::setting::deceleration, 380},
        // A top speed is what thrust gets it to: thrust 16 pushes 38.4 px/s² and
        // reaches the cap in 39 s, with no gravity to carry it.
        {"a slow push and a top speed, no gravity",
         {{"gravity", "0"}, {"sideways", "<=40px/s2"}, {"topSpeed", ">=300px/s"}}, Settings{}, contract::setting::thrustPower, 16},
        {"the top speed winning",
         {{"gravity", "0"}, {"sideways", "<=40px/s2"}, {"topSpeed", ">=300px/s"}}, Settings{}, contract::setting::thrustPower, 16, 2},
        {"a slow push and a top speed", {{"sideways", "<=40px/s2"}, {"topSpeed", ">=300px/s"}}, Settings{},
         contract::setting::thrustPower, 16},
        // Falling is not thrust's top speed: with none the object never gets going.
        {"a top speed from no thrust at all", {{"topSpeed", ">=300px/s"}}, idle, contract::setting::thrustPower, 1},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Goals goals = GoalsOf(c.goals);
        // Set after reading, because GoalsOf builds a fresh Goals whose start would otherwise be
        // the defaults.
        goals.start = c.start;
        if (c.preferred >= 0) goals.goal[c.preferred].preferred = true;
        Solution solution;
        Solve(goals, &solution);
        EXPECT_EQ(FieldNumber(solution.settings, c.field), c.value) << contract::kSettingsFields[c.field].name;
        for (int i = 0; i < goals.count; ++i)
            EXPECT_TRUE(Met(solution.outcome[i])) << c.goals[static_cast<size_t>(i)][0] << ": " << solution.outcome[i].measured;
    }
}

}  // namespace

// A search out of work stops where it is: within the bound, marked, and its
// settings measured against every goal; with the work it needs, it settles.
// Every frame it flies counts, once.
TEST(Solver, StopsAtTheWorkBound) {
    Goals goals = GoalsOf({{"gravity", "10"}, {"climb", "15px/s2"}, {"sideways", "60px/s2"}, {"stop", "300px/s", "1s"}});
    const int64_t reserve = goals.count * kMostGoalFrames;  // measuring every goal on the answer's settings
    struct BoundCase {
        int64_t limit;
        bool stopped;
    };
    // With a limit of one reserve, the whole budget is set aside for the final measuring and
    // nothing is left to search with. Two and three reserves still run out, while kSearchFrames
    // must be enough to settle.
    const BoundCase cases[] = {{reserve, true}, {2 * reserve, true}, {3 * reserve, true}, {kSearchFrames, false}};
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.limit);
        Work work;
        work.limit = c.limit;
        Solution solution;
        // A mark the solver has to overwrite: if a stopped search left this goal unmeasured, the
        // last check would still find -1.
        solution.outcome[1].measured = -1;
        // FramesFlown is a running count that earlier tests have already raised, so the difference
        // across the call is compared.
        int64_t before = FramesFlown();
        Solve(goals, Selection{}, &solution, &work);
        EXPECT_EQ(work.flown, FramesFlown() - before);
        EXPECT_EQ(solution.stopped, c.stopped);
        EXPECT_EQ(work.stopped, c.stopped);
        EXPECT_LE(work.flown, c.limit);
        EXPECT_GE(solution.outcome[1].measured, 0) << "every goal measured on the settings found";
    }
}

// The search keeps back kMostGoalFrames for measuring each goal: no goal flies
// more, not even one that never happens and is then estimated.
TEST(Solver, NoGoalsMeasuringFliesMoreThanItsShare) {
    Settings held = Settings{};  // deceleration holds it still against gravity, and slowly
    held.gravityStrength = 10;
    // 17 units brake at 24.48 px/s² against gravity's 24. The margin of 0.48 is enough to hold the
    // object but makes for a very long stop, which drives the measuring to its longest.
    held.deceleration = 17;
    Settings still = Settings{};  // no thrust, no turning
    still.thrustPower = 0;
    still.rotationSpeed = 0;
    struct ShareCase {
        const char* name;
        GoalWords goal;
        Settings settings;
    };
    const ShareCase cases[] = {
        {"a stop that takes longer than a minute", {{"stop", "1000px/s", "100s"}}, held},
        {"a stop as far", {{"stop", "1000px/s", "100000px"}}, held},
        {"a reach past the cap", {{"reach", "100000px/s", "100s", "down"}}, Settings{}},
        {"a top speed", {{"topSpeed", "300px/s"}}, Settings{}},
        {"half a turn without turning", {{"halfTurn", "1s"}}, still},
        {"a turn rate", {{"turnRate", "90deg/s"}}, Settings{}},
    };
    int64_t most = 0;
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(c.name);
        Goals goals = GoalsOf(c.goal);
        int64_t before = FramesFlown();
        // The figure is dropped on purpose; what counts here is how many frames the measuring
        // flew.
        MeasureGoal(goals.goal[0], c.settings, goals.tolerance);
        int64_t flown = FramesFlown() - before;
        EXPECT_LE(flown, kMostGoalFrames);
        most = flown > most ? flown : most;
    }
    // Equality keeps the constant tight: raising kMostGoalFrames above what the longest of these
    // cases flies fails here, as it would take work from the search for nothing.
    EXPECT_EQ(most, kMostGoalFrames) << "the share is the longest measuring, no more";
}
