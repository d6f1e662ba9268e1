// Goals at the ends of what an author may write (1e-17 and 1e14 in each unit,
// the integer edges, the tolerance's ends), from starting settings at the ends
// of what a setting holds: every setting an answer writes lies in its range,
// every figure a conflict states is what play gives, and every closest value
// it names holds against a sweep of every setting the search may change for
// the goal, together.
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
    {"halfTurn", E_14 "ms"},       {"halfTurn", E_MINUS_17 "f"},  {"turn", "90deg", E_MINUS_17 "s"},
    {"turn", "0.25turn", E_14 "s"}, {"turn", "1/4", "0.5s"},      {"turn", "1turn", "1s"},
    {"sink", "10px/s2"},           {"stop", "300px/s", ">=2s"},
    {"topSpeed", ">=" E_14 "px/s"}, {"sideways", "<=" E_MINUS_17 "px/s2"},
};

// Goals at the ends of the tolerance: none, next to none, all of the target.
struct TolerantGoal {
    GoalWords words;
    const char* tolerance;
};
const TolerantGoal kToleranceEnds[] = {
    {{"climb", "15.6px/s2"}, "0%"},        {{"gravity", "30px/s2"}, "0%"},       {{"halfTurn", "1s"}, E_MINUS_17 "%"},
    {{"stop", "300px/s", "1s"}, "0%"},     {{"turnRate", "70deg/s"}, "100%"},    {{"sink", E_14 "px/s2"}, "100%"},
    {{"reach", "300px/s", E_MINUS_17 "s"}, "100%"},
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

Goals GoalsOf(const GoalWords& words, const Settings& start, const char* tolerance = "5%") {
    Goals goals;
    ReadResult read = AddGoal(&goals, GoalKeyOfName(words[0]), words.data() + 1, static_cast<int32_t>(words.size() - 1));
    EXPECT_EQ(read.status, ReadStatus::Ok) << words[0] << " " << words[1];
    EXPECT_EQ(ReadTolerance(&goals, tolerance).status, ReadStatus::Ok) << tolerance;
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

// The values that lie within the range.
std::vector<int64_t> Inside(const std::vector<int64_t>& values, SettingRange range) {
    std::vector<int64_t> inside;
    for (int64_t v : values)
        if (v == Clamped(v, range)) inside.push_back(v);
    return inside;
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
    return Inside(values, range);
}

// Values across a range for a sweep of two settings at once: its ends, and
// five quarters of each power of two (and their negatives), values the
// search's own sweep of powers and halves does not try.
std::vector<int64_t> CoarseSweepOf(SettingRange range) {
    std::vector<int64_t> values = {range.least, range.most, 0, 1};
    for (int k = 1; k < 33; ++k) {
        int64_t v = (int64_t{5} << k) / 4;
        values.push_back(v);
        values.push_back(-v);
    }
    return Inside(values, range);
}

// Values closing in on `near` from either side, within the range.
std::vector<int64_t> NearOf(SettingRange range, int64_t near) {
    std::vector<int64_t> values = {near, near - 2, near - 1, near + 1, near + 2};
    for (int j = 1; j < 16; ++j) {
        values.push_back(near + near / (int64_t{1} << j));
        values.push_back(near - near / (int64_t{1} << j));
    }
    return Inside(values, range);
}

Outcome MeasuredAt(const Goals& goals, Settings settings, int32_t field, int64_t value) {
    SetFieldNumber(&settings, field, value);
    return MeasureGoal(goals.goal[0], settings, goals.tolerance);
}

// The settings the search may change for a goal, as settings fields.
std::vector<int32_t> MovedFields(const Goal& goal) {
    const std::pair<uint8_t, int32_t> levers[] = {
        {kLeverThrust, contract::setting::thrustPower},     {kLeverDeceleration, contract::setting::deceleration},
        {kLeverGravity, contract::setting::gravityStrength}, {kLeverRotation, contract::setting::rotationSpeed},
        {kLeverSpeed, contract::setting::initialSpeed},
    };
    std::vector<int32_t> fields;
    for (const auto& [lever, field] : levers)
        if ((MovedLevers(goal.kind) & lever) != 0) fields.push_back(field);
    return fields;
}

// No settings of the sweep come closer than the claim, by more than the
// solver's grain, a thousandth of what an author notices: one setting across
// its range and closing in on the claim; two together on a coarse grid, and
// on a fine one around the claim.
void HoldClosest(const Goals& goals, const Settings& settings, const Outcome& claimed) {
    const Goal& goal = goals.goal[0];
    double closest = Distance(goal, claimed);
    double slack = 2e-3 * NoticedDifference(goal) + 1e-12 * std::abs(goal.target);
    std::vector<int32_t> fields = MovedFields(goal);
    ASSERT_FALSE(fields.empty());
    ASSERT_LE(fields.size(), 2u);
    auto hold = [&](const Settings& trial) {
        Outcome there = MeasureGoal(goal, trial, goals.tolerance);
        EXPECT_GE(Distance(goal, there), closest - slack)
            << contract::kSettingsFields[fields[0]].name << " " << FieldNumber(trial, fields[0]) << ", "
            << contract::kSettingsFields[fields.back()].name << " " << FieldNumber(trial, fields.back()) << ": "
            << there.measured << ", closer than " << claimed.measured;
    };
    if (fields.size() == 1) {
        SettingRange range = RangeOf(fields[0], settings);
        for (int64_t value : SweepOf(range, FieldNumber(settings, fields[0]))) {
            Settings trial = settings;
            SetFieldNumber(&trial, fields[0], value);
            hold(trial);
        }
        return;
    }
    SettingRange first = RangeOf(fields[0], settings), second = RangeOf(fields[1], settings);
    const std::pair<std::vector<int64_t>, std::vector<int64_t>> grids[] = {
        {CoarseSweepOf(first), CoarseSweepOf(second)},
        {NearOf(first, FieldNumber(settings, fields[0])), NearOf(second, FieldNumber(settings, fields[1]))},
    };
    for (const auto& [across, along] : grids)
        for (int64_t a : across)
            for (int64_t b : along) {
                Settings trial = settings;
                SetFieldNumber(&trial, fields[0], a);
                SetFieldNumber(&trial, fields[1], b);
                hold(trial);
            }
}

// A conflict of a lone goal, held against the settings of the answer: each
// figure it states is what play gives there, and each closest value is so.
void HoldClaim(const Goals& goals, const Answer& answer, const Conflict& conflict) {
    const Goal& goal = goals.goal[0];
    const Settings& settings = answer.solution.settings;
    SCOPED_TRACE(Reason(goals, conflict));
    switch (conflict.relation) {
        case Relation::WholeNumbers:
        case Relation::TurnFrames: {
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
        case Relation::OutOfReach: {
            SettingRange range = RangeOf(conflict.field, goals.start);
            EXPECT_EQ(conflict.low, Clamped(conflict.low, range));
            if (conflict.end > 0) EXPECT_EQ(conflict.low, range.most);
            if (conflict.end < 0) EXPECT_EQ(conflict.low, range.least);
            EXPECT_EQ(conflict.low, FieldNumber(settings, conflict.field)) << "the answer's own setting";
            // A closest that two settings decide together names both.
            const bool pair = (MovedLevers(goal) & kLeverDeceleration) != 0 && conflict.field != contract::setting::deceleration;
            EXPECT_EQ(conflict.alsoField, pair ? contract::setting::deceleration : -1);
            if (pair) {
                EXPECT_EQ(conflict.also, FieldNumber(settings, conflict.alsoField));
                EXPECT_NE(Reason(goals, conflict).find(" with deceleration " + std::to_string(conflict.also) + ","), std::string::npos);
            }
            Outcome claimed = MeasuredAt(goals, settings, conflict.field, conflict.low);
            EXPECT_EQ(claimed.measured, conflict.lowMeasured);
            EXPECT_FALSE(Met(claimed)) << "out of reach, yet met";
            HoldClosest(goals, settings, claimed);
            return;
        }
        case Relation::NeverStops: {
            // The hold is the least deceleration that keeps it still against gravity.
            Settings held = settings;
            held.deceleration = static_cast<uint32_t>(conflict.number[1]);
            EXPECT_EQ(MeasureIdleFall(held), 0) << "deceleration " << conflict.number[1] << " holds it";
            held.deceleration -= 1;
            EXPECT_GT(MeasureIdleFall(held), 0) << "one less does not";
            return;
        }
        case Relation::StatedSetting:
            EXPECT_EQ(MeasuredAt(goals, settings, conflict.field, conflict.low).measured, conflict.lowMeasured);
            EXPECT_EQ(MeasuredAt(goals, settings, conflict.field, conflict.high).measured, conflict.highMeasured);
            return;
        case Relation::NoTopSpeed:
            EXPECT_EQ(conflict.number[0], FramesToCap(settings, Heading::Sideways));
            EXPECT_EQ(conflict.number[1], MeasurePush(settings, Heading::Sideways).along);
            return;
        default: ADD_FAILURE() << "a lone goal's conflict names one goal's reason";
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
        {"settings of 4294967295", StartingAt(4294967295)},
    };
    std::vector<TolerantGoal> rows;
    for (const GoalWords& words : kExtremeGoals) rows.push_back({words, "5%"});
    rows.insert(rows.end(), std::begin(kToleranceEnds), std::end(kToleranceEnds));
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        for (const auto& [words, tolerance] : rows) {
            SCOPED_TRACE(words[0] + std::string(" ") + words[1] + (words.size() > 2 ? std::string(" ") + words[2] : "") +
                         ", tolerance " + tolerance);
            Goals goals = GoalsOf(words, start.settings, tolerance);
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
