// Goals at the ends of what an author may write (1e-17 and 1e14 in each unit,
// the integer edges), from starting settings at the ends of what a setting
// holds: every setting an answer writes lies in its range, and every claim a
// conflict makes about a setting holds against a sweep of that setting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tuning/answer_text.h"
#include "tuning/conflicts.h"
#include "tuning/goal_reader.h"
#include "tuning/setting_ranges.h"

using torvane::Settings;

namespace {

using namespace tuning;

using GoalWords = std::vector<const char*>;  // the key, then its parts

#define E_MINUS_17 "0.00000000000000001"
#define E_14 "100000000000000"

const GoalWords kExtremeGoals[] = {
    {"halfTurn", E_MINUS_17 "s"},        {"halfTurn", E_14 "s"},        {"halfTurn", E_MINUS_17 "ms"},
    {"halfTurn", E_14 "f"},        {"turnRate", E_MINUS_17 "deg/s"},    {"turnRate", E_14 "deg/s"},
    {"stepTime", E_MINUS_17 "f"},        {"stepTime", E_14 "s"},        {"gravity", E_MINUS_17 "px/s2"},
    {"gravity", E_14 "px/s2"},     {"gravity", "2147483647"},     {"gravity", "0"},
    {"climb", E_MINUS_17 "px/s2"},       {"climb", E_14 "px/s2"},       {"climb", "-" E_14 "px/s2"},
    {"sideways", E_MINUS_17 "px/s2"},    {"sideways", E_14 "px/s2"},    {"sink", E_MINUS_17 "px/s2"},
    {"sink", E_14 "px/s2"},        {"reach", E_14 "px/s", "1s"},  {"reach", "300px/s", E_MINUS_17 "s"},
    {"reach", "300px/s", E_14 "s", "up"},                         {"reach", E_MINUS_17 "px/s", "1s", "down"},
    {"stop", E_14 "px/s", "1s"},   {"stop", "300px/s", E_MINUS_17 "s"}, {"stop", "300px/s", E_14 "s"},
    {"stop", "300px/s", E_14 "px"}, {"stop", E_MINUS_17 "px/s", E_MINUS_17 "px"},
    {"initialSpeed", E_MINUS_17 "px/s"}, {"initialSpeed", E_14 "px/s"}, {"initialSpeed", "12884901888px/s"},
    {"initialSpeed", "2147483647"}, {"deceleration", E_MINUS_17 "px/s2"}, {"deceleration", E_14 "px/s2"},
    {"deceleration", "2147483647"}, {"topSpeed", E_14 "px/s"},
};

// The settings the tuning searches, each set to `value` in a starting file.
constexpr int32_t kSearchedFields[] = {contract::setting::thrustPower, contract::setting::rotationSpeed,
                                       contract::setting::initialSpeed, contract::setting::deceleration,
                                       contract::setting::gravityStrength};

Settings StartingAt(int64_t value) {
    Settings settings;
    for (int32_t field : kSearchedFields) SetFieldNumber(&settings, field, value);
    return settings;
}

Goals GoalsOf(const GoalWords& words, const Settings& start) {
    Goals goals;
    ReadResult read = AddGoal(&goals, GoalKeyOfName(words[0]), words.data() + 1, static_cast<int32_t>(words.size() - 1));
    EXPECT_EQ(read.status, ReadStatus::Ok) << words[0] << " " << words[1];
    goals.start = start;
    return goals;
}

std::string Reason(const Goals& goals, const Conflict& conflict) {
    char data[2048];
    TextBuffer out{data, sizeof data};
    WriteConflictReason(&out, goals, conflict);
    return data;
}

// How far a figure is from the goal; a goal that never happens, not even by an
// estimate, is the farthest of all.
double Distance(const Goal& goal, const Outcome& outcome) {
    if (!outcome.happens && !outcome.estimated) return INFINITY;
    return std::abs(outcome.measured - goal.target);
}

// Values across a range: its ends, four a doubling from 1 on (and their
// negatives), and values closing in on `near` from either side.
std::vector<int64_t> SweepOf(SettingRange range, int64_t near) {
    std::vector<int64_t> values = {range.least, range.most, near - 2, near - 1, near + 1, near + 2};
    for (int k = 0; k < 33; ++k)
        for (int quarter = 0; quarter < 4; ++quarter) {
            int64_t v = (int64_t{4 + quarter} << k) / 4;
            values.push_back(v);
            values.push_back(-v);
        }
    for (int j = 1; j < 16; ++j) {
        values.push_back(near + near / (int64_t{1} << j));
        values.push_back(near - near / (int64_t{1} << j));
    }
    std::vector<int64_t> inside;
    for (int64_t v : values)
        if (v == Clamped(v, range)) inside.push_back(v);
    return inside;
}

Outcome MeasuredAt(const Goals& goals, Settings settings, int32_t field, int64_t value) {
    SetFieldNumber(&settings, field, value);
    return MeasureGoal(goals.goal[0], settings, goals.tolerance);
}

// A conflict of a lone goal, held against the settings of the answer.
void HoldClaim(const Goals& goals, const Answer& answer, const Conflict& conflict) {
    const Goal& goal = goals.goal[0];
    const Settings& settings = answer.solution.settings;
    SCOPED_TRACE(Reason(goals, conflict));
    if (conflict.relation == Relation::WholeNumbers || conflict.relation == Relation::TurnFrames) {
        SettingRange range = RangeOf(conflict.field, settings);
        EXPECT_EQ(conflict.high, conflict.low + 1);
        EXPECT_EQ(conflict.low, Clamped(conflict.low, range));
        EXPECT_EQ(conflict.high, Clamped(conflict.high, range));
        double low = MeasuredAt(goals, settings, conflict.field, conflict.low).measured;
        double high = MeasuredAt(goals, settings, conflict.field, conflict.high).measured;
        EXPECT_EQ(low, conflict.lowMeasured);
        EXPECT_EQ(high, conflict.highMeasured);
        EXPECT_LE((low - goal.target) * (high - goal.target), 0) << "the target lies between";
        return;
    }
    if (conflict.relation != Relation::OutOfReach) return;
    SettingRange range = RangeOf(conflict.field, goals.start);
    EXPECT_EQ(conflict.low, Clamped(conflict.low, range));
    if (conflict.end > 0) EXPECT_EQ(conflict.low, range.most);
    if (conflict.end < 0) EXPECT_EQ(conflict.low, range.least);
    Outcome claimed = MeasuredAt(goals, settings, conflict.field, conflict.low);
    EXPECT_EQ(claimed.measured, conflict.lowMeasured);
    EXPECT_FALSE(Met(claimed)) << "out of reach, yet met";
    // No value is closer by more than the solver's grain, a thousandth of what
    // an author notices.
    double closest = Distance(goal, claimed);
    double slack = 2e-3 * NoticedDifference(goal) + 1e-12 * std::abs(goal.target);
    for (int64_t value : SweepOf(range, conflict.low)) {
        Outcome there = MeasuredAt(goals, settings, conflict.field, value);
        EXPECT_GE(Distance(goal, there), closest - slack)
            << "at " << value << ": " << there.measured << ", closer than " << claimed.measured;
    }
}

struct Start {
    const char* name;
    Settings settings;
};

TEST(Extremes, EverySettingInRangeAndEveryClaimHeldToASweep) {
    const Start starts[] = {
        {"the module's defaults", Settings{}},
        {"settings of 30000", StartingAt(30000)},
        {"settings of 2147483647", StartingAt(2147483647)},
        {"settings of -2147483648", StartingAt(-2147483647 - 1)},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        for (const GoalWords& words : kExtremeGoals) {
            SCOPED_TRACE(words[0] + std::string(" ") + words[1] + (words.size() > 2 ? std::string(" ") + words[2] : ""));
            Goals goals = GoalsOf(words, start.settings);
            Answer answer;
            AnswerGoals(goals, &answer);
            // A setting the answer changed lies in its range.
            for (int32_t field : kSearchedFields) {
                const char* name = contract::kSettingsFields[field].name;
                int64_t value = FieldNumber(answer.solution.settings, field);
                if (value == FieldNumber(start.settings, field) || goals.goal[0].isSetting) continue;
                EXPECT_EQ(value, Clamped(value, RangeOf(field, start.settings))) << name;
            }
            for (int c = 0; c < answer.conflictCount; ++c) HoldClaim(goals, answer, answer.conflict[c]);
        }
    }
}

}  // namespace
