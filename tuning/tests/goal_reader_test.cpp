// Goals as authors write them: a number with its unit after it, a bare number
// for a setting, a word; and each mistake refused with the part at fault and
// what it takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tuning/goal_reader.h"

namespace {

using namespace tuning;

// Reads one goal into a set of its own, so no case can trip over a goal left by another. A refusal
// gives a blank Goal, which looks like a real one, so callers must check `result` before trusting
// what comes back.
Goal ReadOne(const char* key, const std::vector<const char*>& parts, ReadResult* result) {
    Goals goals;
    *result = AddGoal(&goals, GoalKeyOfName(key), parts.data(), static_cast<int32_t>(parts.size()));
    return goals.count == 1 ? goals.goal[0] : Goal{};
}

// The constructor's order is the order of a table row's columns. A row may leave off trailing
// columns but not skip one, which is why the reach and stop rows spell out `false, false` before
// their speed.
struct Accepted {
    Accepted(const char* key, std::vector<const char*> parts, GoalKind kind, double target, bool isSetting = false,
             bool exact = false, double speed = 0, Heading heading = Heading::Sideways)
        : key(key), parts(std::move(parts)), kind(kind), target(target), isSetting(isSetting), exact(exact), speed(speed),
          heading(heading) {}
    const char* key;
    std::vector<const char*> parts;
    GoalKind kind;
    // In the goal's own unit: frames for a time (1s is 60), px for a distance, px/s² for an
    // acceleration, or the bare number where a setting is meant.
    double target;
    // `isSetting` tells gravity "10", ten units of the setting, from gravity "24px/s2", an
    // acceleration; the target alone could not. `exact` is expected for the word hover, whose
    // target is 0.
    bool isSetting, exact;
    // In px/s, for reach and stop, whose target holds the time or distance instead; 0 for the
    // other kinds.
    double speed;
    Heading heading;
};

TEST(GoalReader, ValuesInAuthorsUnits) {
    using enum GoalKind;
    const Accepted cases[] = {
        // Times in frames: seconds, milliseconds and frames.
        {"halfTurn", {"1s"}, HalfTurn, 60},
        {"halfTurn", {"500ms"}, HalfTurn, 30},
        {"halfTurn", {" 45f "}, HalfTurn, 45},
        {"halfTurn", {"1.5 s"}, HalfTurn, 90},
        {"stepTime", {"7.5f"}, StepTime, 7.5},
        {"turnRate", {"90deg/s"}, TurnRate, 90},
        {"turnRate", {"90°/s"}, TurnRate, 90},
        // Gravity in px/s², or the setting as a bare whole number.
        {"gravity", {"24px/s2"}, Gravity, 24},
        {"gravity", {"24 px/s²"}, Gravity, 24},
        {"gravity", {"10"}, Gravity, 10, true},
        {"climb", {"15px/s2"}, Climb, 15},
        {"climb", {"-5px/s2"}, Climb, -5},
        {"climb", {"hover"}, Climb, 0, false, true},
        {"hoverIdle", {}, HoverIdle, 0},
        {"gravityDirection", {"up"}, GravityDirection, 8},
        {"initialDirection", {"17"}, InitialDirection, 17},
        {"thrusterButton", {"fire2"}, ThrusterButton, 2},
        {"player", {"3"}, Player, 3},
        {"initialSpeed", {"120px/s"}, InitialSpeed, 120},
        {"initialSpeed", {"20"}, InitialSpeed, 20, true},
        // Reaching and stopping: the speed, then what the goal is measured by.
        {"reach", {"300px/s", "1s"}, Reach, 60, false, false, 300, Heading::Sideways},
        {"reach", {"300px/s", "2s", "up"}, Reach, 120, false, false, 300, Heading::Up},
        {"stop", {"300px/s", "0.5s"}, StopTime, 30, false, false, 300},
        {"stop", {"300px/s", "80px"}, StopDistance, 80, false, false, 300},
        // Any turn: the angle (in the speed's column), then the time it is measured by.
        {"turn", {"90deg", "0.5s"}, Turn, 30, false, false, 90},
        {"turn", {"0.25turn", "30f"}, Turn, 30, false, false, 90},
        {"turn", {"1/4", "0.5s"}, Turn, 30, false, false, 90},  // a share of a whole turn as a fraction
        {"turn", {" 1/3 ", "1s"}, Turn, 60, false, false, 120},
        {"turn", {"2/2", "1s"}, Turn, 60, false, false, 360},
        // The spellings authors use for a unit.
        {"halfTurn", {"0.6S"}, HalfTurn, 36},
        {"halfTurn", {"0.6sec"}, HalfTurn, 36},
        {"halfTurn", {"2 secs"}, HalfTurn, 120},
        {"halfTurn", {"1second"}, HalfTurn, 60},
        {"halfTurn", {"0.5seconds"}, HalfTurn, 30},
        {"halfTurn", {"1 frame"}, HalfTurn, 1},
        {"stepTime", {"12frames"}, StepTime, 12},
        {"sideways", {"60px/s^2"}, Sideways, 60},
        {"sideways", {"60px/s²"}, Sideways, 60},
        {"turnRate", {"180°/s"}, TurnRate, 180},
        {"turnRate", {"180deg/sec"}, TurnRate, 180},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " " << (c.parts.empty() ? "" : c.parts[0]));
        ReadResult result;
        Goal goal = ReadOne(c.key, c.parts, &result);
        ASSERT_EQ(result.status, ReadStatus::Ok);
        EXPECT_EQ(goal.kind, c.kind);
        EXPECT_DOUBLE_EQ(goal.target, c.target);
        EXPECT_EQ(goal.isSetting, c.isSetting);
        EXPECT_EQ(goal.exact, c.exact);
        EXPECT_DOUBLE_EQ(c.kind == Turn ? goal.angle : goal.speed, c.speed);
        if (c.kind == Reach) EXPECT_EQ(goal.heading, c.heading);
    }
}

struct Refused {
    const char* key;
    std::vector<const char*> parts;
    ReadStatus status;
    // Counted from 0 after the key. For a missing part it is the place where the part should have
    // stood: reach with just a speed gives 1. For a surplus part it is the first one too many: the
    // fourth word of a reach gives 3.
    int32_t part;  // at fault
};

TEST(GoalReader, RefusalsNameThePartAtFault) {
    const Refused cases[] = {
        {"halfTurn", {"1"}, ReadStatus::BadValue, 0},        // a time needs its unit
        {"halfTurn", {"0s"}, ReadStatus::BadValue, 0},       // and must be more than nothing
        {"halfTurn", {"-1s"}, ReadStatus::BadValue, 0},
        {"halfTurn", {"1 s s"}, ReadStatus::BadValue, 0},
        {"halfTurn", {"1  s"}, ReadStatus::BadValue, 0},     // one blank at most before the unit
        {"halfTurn", {"1234567890123456789s"}, ReadStatus::BadValue, 0},
        {"climb", {"10"}, ReadStatus::BadValue, 0},          // the climb is no setting
        {"climb", {"fast"}, ReadStatus::BadValue, 0},
        {"gravity", {"2.5"}, ReadStatus::BadValue, 0},       // a setting is whole
        {"gravity", {"-24px/s2"}, ReadStatus::BadValue, 0},  // its direction says where it pulls
        {"gravity", {"3000000000"}, ReadStatus::BadValue, 0},
        {"gravityDirection", {"32"}, ReadStatus::BadValue, 0},
        {"player", {"4"}, ReadStatus::BadValue, 0},
        {"sideways", {"60px/s"}, ReadStatus::BadValue, 0},   // a speed where an acceleration goes
        {"reach", {"300px/s"}, ReadStatus::MissingPart, 1},
        {"reach", {"300px/s", "1s", "left"}, ReadStatus::BadValue, 2},
        {"reach", {"300px/s", "1s", "up", "x"}, ReadStatus::ExtraPart, 3},
        {"stop", {"300px/s", "80px/s"}, ReadStatus::BadValue, 1},
        // A fraction is a share of a whole turn, more than none and at most one.
        {"turn", {"5/4", "1s"}, ReadStatus::BadValue, 0},
        {"turn", {"0/4", "1s"}, ReadStatus::BadValue, 0},
        {"turn", {"1/0", "1s"}, ReadStatus::BadValue, 0},
        {"turn", {"1 / 4", "1s"}, ReadStatus::BadValue, 0},
        {"turn", {"1/4turn", "1s"}, ReadStatus::BadValue, 0},
        {"turn", {"1.5/4", "1s"}, ReadStatus::BadValue, 0},
        {"halfTurn", {"1/4"}, ReadStatus::BadValue, 0},  // a time is no share
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " " << c.parts.back());
        ReadResult result;
        ReadOne(c.key, c.parts, &result);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.part, c.part);
        // The part at fault judged alone is refused alike.
        if (c.status == ReadStatus::BadValue) EXPECT_EQ(ReadPart(GoalKeyOfName(c.key), c.part, c.parts[c.part]).status, c.status);
    }
}

// Each part judged alone, so that every bad part of a goal can be named: those
// after the first bad one too.
TEST(GoalReader, EachPartJudgedAlone) {
    const int32_t reach = GoalKeyOfName("reach"), turn = GoalKeyOfName("turn");
    EXPECT_EQ(ReadPart(reach, 0, "1").status, ReadStatus::BadValue);
    EXPECT_EQ(ReadPart(reach, 1, "2").status, ReadStatus::BadValue);
    ReadResult heading = ReadPart(reach, 2, "3");
    EXPECT_EQ(heading.status, ReadStatus::BadValue);
    EXPECT_EQ(heading.part, 2);
    EXPECT_EQ(heading.quantity, Quantity::Heading);
    EXPECT_EQ(ReadPart(turn, 0, "400deg").status, ReadStatus::BadValue);
    EXPECT_EQ(ReadPart(turn, 1, "<=1s").status, ReadStatus::Ok);
    EXPECT_EQ(ReadPart(turn, 0, ">=90deg").status, ReadStatus::NoLimit);
    EXPECT_EQ(ReadPart(reach, 1, "1s\0x", 4).status, ReadStatus::BadValue);
    EXPECT_NE(ReadPart(reach, 3, "1s").status, ReadStatus::Ok);  // no such part
    EXPECT_NE(ReadPart(-1, 0, "1s").status, ReadStatus::Ok);
}

// A limit: the part a goal is measured by, a number with its unit after <= or >=.
TEST(GoalReader, LimitsOnTheMeasuredPart) {
    struct Limit {
        const char* key;
        std::vector<const char*> parts;
        ReadStatus status;
        Bound bound;
        double target;
    };
    const Limit cases[] = {
        {"sideways", {"<=40px/s2"}, ReadStatus::Ok, Bound::AtMost, 40},
        {"sideways", {"<= 40px/s2"}, ReadStatus::Ok, Bound::AtMost, 40},
        {"sideways", {"≤40 px/s²"}, ReadStatus::Ok, Bound::AtMost, 40},
        {"topSpeed", {">=300px/s"}, ReadStatus::Ok, Bound::AtLeast, 300},
        {"halfTurn", {"≥0.5s"}, ReadStatus::Ok, Bound::AtLeast, 30},
        {"reach", {"300px/s", "<=1.5s"}, ReadStatus::Ok, Bound::AtMost, 90},
        {"stop", {"300px/s", "<=80px"}, ReadStatus::Ok, Bound::AtMost, 80},
        {"turn", {"90deg", "<=0.5s"}, ReadStatus::Ok, Bound::AtMost, 30},
        {"climb", {"15px/s2"}, ReadStatus::Ok, Bound::Target, 15},
        // Not on a part the goal is not measured by, a word or a bare setting.
        {"reach", {"<=300px/s", "1s"}, ReadStatus::NoLimit, Bound::Target, 0},
        {"turn", {">=90deg", "1s"}, ReadStatus::NoLimit, Bound::Target, 0},
        {"gravityDirection", {"<=3"}, ReadStatus::NoLimit, Bound::Target, 0},
        {"climb", {"<=hover"}, ReadStatus::NoLimit, Bound::Target, 0},
        {"gravity", {"<=10"}, ReadStatus::NoLimit, Bound::Target, 0},
        {"sideways", {"<40px/s2"}, ReadStatus::BadValue, Bound::Target, 0},
        {"sideways", {"<=<=40px/s2"}, ReadStatus::BadValue, Bound::Target, 0},
    };
    for (const Limit& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " " << c.parts.back());
        ReadResult result;
        Goal goal = ReadOne(c.key, c.parts, &result);
        ASSERT_EQ(result.status, c.status);
        if (c.status != ReadStatus::Ok) continue;
        EXPECT_EQ(goal.bound, c.bound);
        EXPECT_DOUBLE_EQ(goal.target, c.target);
    }
}

// What a value that is not read was probably meant as: the one the message offers.
TEST(GoalReader, SuggestionsForNearlyValues) {
    struct Case {
        Quantity quantity;
        const char* text;
        const char* suggestion;  // nullptr: nothing close
    };
    const Case cases[] = {
        {Quantity::Time, "1", "1s"},
        {Quantity::Time, "0.6sex", "0.6sec"},
        {Quantity::Time, "<=2", "<=2s"},
        {Quantity::Acceleration, "15", "15px/s2"},
        {Quantity::Acceleration, "15px/s3", "15px/s2"},
        {Quantity::Rate, "90deg/S", "90deg/s"},
        {Quantity::Angle, "90", "90deg"},
        {Quantity::Angle, "400", nullptr},  // past a whole turn: nothing the reader takes
        {Quantity::Time, "fast", nullptr},
        {Quantity::Time, "1parsec", nullptr},
        {Quantity::Direction, "5", nullptr},  // no units to suggest
        {Quantity::Time, "1s", nullptr},      // a value as it is: nothing else was meant
        {Quantity::Percent, "<=5", "5%"},     // a tolerance is no limit: its sign is not offered back
        {Quantity::Percent, "<=5%", "5%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char data[64];
        TextBuffer out{data, sizeof data};
        data[0] = '\0';
        bool suggested = SuggestQuantity(c.quantity, c.text, &out);
        EXPECT_EQ(suggested, c.suggestion != nullptr);
        if (c.suggestion != nullptr) EXPECT_STREQ(data, c.suggestion);
    }
}

TEST(GoalReader, RefusalsSayWhatThePartTakes) {
    Goals goals;
    const char* climb[] = {"fast"};
    ReadResult result = AddGoal(&goals, GoalKeyOfName("climb"), climb, 1);
    EXPECT_STREQ(kQuantities[static_cast<int>(result.quantity)].expected, "an acceleration such as 15px/s2, or hover");
    const char* stop[] = {"300px/s", "soon"};
    result = AddGoal(&goals, GoalKeyOfOption("stop"), stop, 2);
    EXPECT_EQ(result.part, 1);
    EXPECT_STREQ(kQuantities[static_cast<int>(result.quantity)].expected,
                 "a time such as 0.5s, 30f or 500ms, or a distance such as 80px");
    EXPECT_EQ(goals.count, 0);
    // A NUL inside a part, where the caller knows the part's length, is no end of it.
    const char reachNul[] = "1s\0junk";
    const char* reach[] = {"300px/s", reachNul};
    const int32_t whole[] = {7, sizeof reachNul - 1};
    result = AddGoal(&goals, GoalKeyOfName("reach"), reach, 2, whole);
    EXPECT_EQ(result.status, ReadStatus::BadValue);
    EXPECT_EQ(result.part, 1);
    const int32_t upToNul[] = {7, 2};
    EXPECT_EQ(AddGoal(&goals, GoalKeyOfName("reach"), reach, 2, upToNul).status, ReadStatus::Ok);
    const char toleranceNul[] = "5%\0x";
    EXPECT_EQ(ReadTolerance(&goals, toleranceNul, sizeof toleranceNul - 1).status, ReadStatus::BadValue);
    EXPECT_EQ(ReadTolerance(&goals, toleranceNul, 2).status, ReadStatus::Ok);
}

TEST(GoalReader, RepeatsTolerancesAndPreferences) {
    Goals goals;
    const char* one[] = {"1s"};
    EXPECT_EQ(AddGoal(&goals, GoalKeyOfName("halfTurn"), one, 1).status, ReadStatus::Ok);
    EXPECT_EQ(AddGoal(&goals, GoalKeyOfName("halfTurn"), one, 1).status, ReadStatus::Twice);
    const char* reach[] = {"300px/s", "1s"};
    EXPECT_EQ(AddGoal(&goals, GoalKeyOfName("reach"), reach, 2).status, ReadStatus::Ok);
    EXPECT_EQ(AddGoal(&goals, GoalKeyOfName("reach"), reach, 2).status, ReadStatus::Ok);  // reach repeats
    EXPECT_EQ(goals.count, 3);
    // One of two goals of a kind, by its place among them; a place past them is none.
    EXPECT_TRUE(PreferKey(&goals, GoalKeyOfName("reach"), 1));
    EXPECT_FALSE(goals.goal[1].preferred);
    EXPECT_TRUE(goals.goal[2].preferred);
    EXPECT_FALSE(PreferKey(&goals, GoalKeyOfName("reach"), 2));
    EXPECT_TRUE(PreferKey(&goals, GoalKeyOfName("reach")));
    EXPECT_FALSE(goals.goal[0].preferred);
    EXPECT_TRUE(goals.goal[1].preferred && goals.goal[2].preferred);

    EXPECT_DOUBLE_EQ(goals.tolerance, 0.05);
    EXPECT_EQ(ReadTolerance(&goals, "10%").status, ReadStatus::Ok);
    EXPECT_DOUBLE_EQ(goals.tolerance, 0.1);
    EXPECT_EQ(ReadTolerance(&goals, "2.5").status, ReadStatus::Ok);
    EXPECT_DOUBLE_EQ(goals.tolerance, 0.025);
    EXPECT_EQ(ReadTolerance(&goals, "150%").status, ReadStatus::BadValue);
    // A tolerance is no limit.
    EXPECT_EQ(ReadTolerance(&goals, "<=5%").status, ReadStatus::NoLimit);
    EXPECT_EQ(ReadTolerance(&goals, " >= 5").status, ReadStatus::NoLimit);
    EXPECT_EQ(ReadTolerance(&goals, "<=lots").status, ReadStatus::BadValue);
    EXPECT_DOUBLE_EQ(goals.tolerance, 0.025);

    for (int i = goals.count; i < kMaxGoals; ++i) AddGoal(&goals, GoalKeyOfName("reach"), reach, 2);
    EXPECT_EQ(AddGoal(&goals, GoalKeyOfName("reach"), reach, 2).status, ReadStatus::TooMany);
    EXPECT_EQ(GoalKeyOfName("half-turn"), -1);
    EXPECT_EQ(GoalKeyOfOption("half-turn"), GoalKeyOfName("halfTurn"));
}

}  // namespace
