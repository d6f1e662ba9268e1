// Goals that cannot all be met: the conflict named with its goals and its
// reason, the compromise between them, and each goal met when it wins.
#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "tuning/answer_text.h"
#include "tuning/conflicts.h"
#include "tuning/goal_reader.h"

using torvane::Settings;

namespace {

using namespace tuning;

Goals GoalsOf(const std::vector<std::vector<const char*>>& words, const char* tolerance = "5%") {
    Goals goals;
    for (const auto& goal : words)
        EXPECT_EQ(AddGoal(&goals, GoalKeyOfName(goal[0]), goal.data() + 1, static_cast<int32_t>(goal.size() - 1)).status,
                  ReadStatus::Ok);
    EXPECT_EQ(ReadTolerance(&goals, tolerance).status, ReadStatus::Ok);
    return goals;
}

struct Case {
    const char* name;
    std::vector<std::vector<const char*>> goals;
    const char* tolerance;
    Relation relation;
    std::vector<int32_t> members;  // the goals of the conflict, by their place in `goals`
    const char* reason;            // how the reason's words begin
};

std::string Reason(const Goals& goals, const Conflict& conflict) {
    char data[2048];
    TextBuffer out{data, sizeof data};
    WriteConflictReason(&out, goals, conflict);
    return data;
}

TEST(Conflicts, NamedWithTheirGoalsAndReason) {
    const Case cases[] = {
        {"the new author's task: a slow climb and a quick push across, against gravity 10",
         {{"halfTurn", "1s"}, {"gravity", "10"}, {"climb", "15px/s2"}, {"sideways", "60px/s2"}}, "5%",
         Relation::PushIsClimbPlusGravity, {2, 3},
         "Thrusting across gravity pushes as hard as the climb plus gravity's pull of 24 px/s²: a climb of 15 px/s² "
         "pushes about 39 px/s² across, and a push of 60 px/s² climbs about 36 px/s², 21 px/s² apart. Only a gravity "
         "of about 45.6 px/s² (gravityStrength 19) lets both be met."},
        {"the same with gravity as a feel: three goals", {{"gravity", "24px/s2"}, {"climb", "15px/s2"}, {"sideways", "60px/s2"}},
         "5%", Relation::PushIsClimbPlusGravity, {0, 1, 2}, "Thrusting across gravity"},
        {"two turning goals", {{"halfTurn", "1s"}, {"turnRate", "90deg/s"}}, "5%", Relation::OneRotationSpeed, {0, 1},
         "One rotation speed sets every turning figure"},
        {"a top speed", {{"topSpeed", "300px/s"}, {"sideways", "60px/s2"}}, "5%", Relation::NoTopSpeed, {0},
         "There is no top speed"},
        {"a stop with no brake allowed", {{"gravity", "10"}, {"deceleration", "0"}, {"stop", "300px/s", "1s"}}, "5%",
         Relation::StatedSetting, {2}, "deceleration is stated as 0"},
        {"a slow stop against gravity", {{"gravity", "10"}, {"stop", "300px/s", "100s"}}, "5%", Relation::NeverStops, {1},
         "With gravity pulling 24 px/s² it stops by itself only where deceleration holds it still, deceleration 17 or "
         "more; below that it keeps falling, and near it gravity keeps it creeping for minutes. The slowest stop within "
         "a minute of play takes 47.53 s (2852 frames)."},
        {"a climb between whole settings", {{"gravity", "10"}, {"climb", "15.6px/s2"}}, "5%", Relation::WholeNumbers, {1},
         "Settings are whole numbers: thrustPower 16 gives 14.4 px/s² and 17 gives 16.8 px/s²; 15.6 px/s² lies between."},
        // Sinking follows gravity's pull, but at thrust in the hundreds of millions
        // play's rounding bends it: up to about 39 px/s² here, never 1000.
        {"sinking far faster than gravity pulls", {{"gravity", "10"}, {"sink", "1000px/s2"}}, "5%", Relation::OutOfReach, {1},
         "1000 px/s² is out of reach here: sinking across gravity is its pull (24 px/s²) less what deceleration takes, "
         "and only play's rounding gives more; the closest this search found, trying thrust and deceleration together, "
         "is thrustPower"},
        {"a turning rate between whole rotation speeds", {{"turnRate", "70deg/s"}}, "1%", Relation::TurnFrames, {0},
         "The rotation speed is whole turn credit a frame, and a step costs 100: rotation speed 10 gives 67.5°/s and 11 "
         "gives 74.25°/s; 70°/s lies between."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Goals goals = GoalsOf(c.goals, c.tolerance);
        Answer answer;
        AnswerGoals(goals, &answer);
        ASSERT_EQ(answer.conflictCount, 1);
        const Conflict& conflict = answer.conflict[0];
        EXPECT_EQ(conflict.relation, c.relation);
        EXPECT_EQ(std::vector<int32_t>(conflict.goal, conflict.goal + conflict.goalCount), c.members);
        EXPECT_EQ(Reason(goals, conflict).rfind(c.reason, 0), 0u) << Reason(goals, conflict);
    }
}

// The compromise lies between what each goal gives when it wins, and a winner
// is met.
TEST(Conflicts, TheCompromiseAndTheWinners) {
    Goals goals = GoalsOf({{"halfTurn", "1s"}, {"gravity", "10"}, {"climb", "15px/s2"}, {"sideways", "60px/s2"}});
    Answer answer;
    AnswerGoals(goals, &answer);
    const Settings& settings = answer.solution.settings;
    EXPECT_EQ(settings.rotationSpeed, 27);
    EXPECT_EQ(settings.gravityStrength, 10);
    EXPECT_EQ(settings.deceleration, 0u);  // no goal asks for a brake
    const Conflict& conflict = answer.conflict[0];
    const double climb = answer.solution.outcome[2].measured, across = answer.solution.outcome[3].measured;
    // Each misses by about the same share: 28% over, 28% under.
    EXPECT_NEAR(climb, 19.2, 1e-6);
    EXPECT_NEAR(across, 43.2, 1e-6);
    // Climb wins: 14.4 (thrust 16), the push 38.4; the push wins: 60 (thrust 25), met as
    // closely as thrust's whole numbers allow rather than at the edge of its 5%, the climb 36.
    EXPECT_NEAR(conflict.ifWins[0][0], 14.4, 1e-6);
    EXPECT_NEAR(conflict.ifWins[0][1], 38.4, 1e-6);
    EXPECT_NEAR(conflict.ifWins[1][0], 36, 1e-6);
    EXPECT_NEAR(conflict.ifWins[1][1], 60, 1e-6);
    EXPECT_TRUE(conflict.ifWins[0][0] < climb && climb < conflict.ifWins[1][0]);
    EXPECT_TRUE(conflict.ifWins[0][1] < across && across < conflict.ifWins[1][1]);

    // Preferring the climb meets it; the push still misses, and the conflict stands.
    goals.goal[2].preferred = true;
    AnswerGoals(goals, &answer);
    EXPECT_TRUE(Met(answer.solution.outcome[2]));
    EXPECT_FALSE(Met(answer.solution.outcome[3]));
    EXPECT_EQ(answer.conflictCount, 1);
}

// Gravity 60, a climb of 50 and a push across of at most 40 cannot all hold: the
// push across is the climb plus gravity.
const std::vector<std::vector<const char*>> kPushBelowClimb = {
    {"gravity", "60px/s2"}, {"climb", "50px/s2"}, {"sideways", "<=40px/s2"}};

std::string IfWinsLine(const Goals& goals, const Answer& answer, const Conflict& conflict, int32_t winner) {
    char data[1024];
    TextBuffer out{data, sizeof data};
    WriteIfWins(&out, goals, answer, conflict, winner);
    return data;
}

TEST(Conflicts, AWinnerIsMetAsCloselyAsTheSettingsAllow) {
    Goals goals = GoalsOf(kPushBelowClimb);
    Answer answer;
    AnswerGoals(goals, &answer);
    ASSERT_EQ(answer.conflictCount, 1);
    EXPECT_EQ(answer.conflict[0].relation, Relation::PushIsClimbPlusGravity);
    // Shared, gravity misses as the others do.
    EXPECT_FALSE(Met(answer.solution.outcome[0]));

    // Gravity 60 px/s² is gravityStrength 25 exactly: preferred, it is met exactly,
    // not merely within its 5%.
    goals.goal[0].preferred = true;
    AnswerGoals(goals, &answer);
    EXPECT_EQ(answer.solution.settings.gravityStrength, 25);
    EXPECT_DOUBLE_EQ(answer.solution.outcome[0].measured, 60);

    // The climb preferred: as close to 50 as thrust's whole numbers allow (2.4 px/s² apart).
    goals = GoalsOf(kPushBelowClimb);
    goals.goal[1].preferred = true;
    AnswerGoals(goals, &answer);
    EXPECT_LE(std::abs(answer.solution.outcome[1].measured - 50), 1.2 + 1e-9);
}

// A sink that misses only beside a climb and a push across that cannot both be
// met misses by their compromise: one conflict names all three, its reason
// once; and preferred, the sink is met, though the model's long walk alone
// would follow thrust and deceleration to where play's rounding bends it.
TEST(Conflicts, AGoalMissingOnlyBesideANamedConflictJoinsIt) {
    const std::vector<std::vector<const char*>> words = {{"climb", "20px/s2"}, {"sideways", "50px/s2"}, {"sink", "5px/s2"}};
    Goals goals = GoalsOf(words);
    Answer answer;
    AnswerGoals(goals, &answer);
    EXPECT_FALSE(Met(answer.solution.outcome[2]));
    ASSERT_EQ(answer.conflictCount, 1);
    EXPECT_EQ(answer.conflict[0].relation, Relation::PushIsClimbPlusGravity);
    EXPECT_EQ(std::vector<int32_t>(answer.conflict[0].goal, answer.conflict[0].goal + answer.conflict[0].goalCount),
              (std::vector<int32_t>{0, 1, 2}));
    goals.goal[2].preferred = true;
    AnswerGoals(goals, &answer);
    EXPECT_TRUE(Met(answer.solution.outcome[2])) << answer.solution.outcome[2].measured;
    EXPECT_LT(answer.solution.settings.thrustPower, 100000u) << "where play still gives the model's figures";
}

// Each alternative is one change to the winners the author named: with none,
// a goal wins; with others, it wins too; a winner no longer wins. Its figures
// are what that change gives, it names every goal whose figure differs from
// the answer's, two goals of one name apart, and it says nothing where no
// figure would change.
TEST(Conflicts, EachAlternativeIsOneChangeOfTheWinners) {
    struct AlternativeCase {
        const char* name;
        std::vector<std::vector<const char*>> goals;
        std::vector<int> preferred;
    };
    const std::vector<std::vector<const char*>> twoStops = {{"stop", "300px/s", "1s"}, {"stop", "300px/s", "3s"}};
    const AlternativeCase cases[] = {
        {"no winner", kPushBelowClimb, {}},
        {"gravity wins", kPushBelowClimb, {0}},
        {"the climb and the push across win", kPushBelowClimb, {1, 2}},
        {"the second stop wins", twoStops, {1}},
        {"both stops win", twoStops, {0, 1}},
        {"a sink joins the climb and the push across", {{"climb", "20px/s2"}, {"sideways", "50px/s2"}, {"sink", "5px/s2"}}, {}},
    };
    for (const AlternativeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Goals goals = GoalsOf(c.goals);
        for (int g : c.preferred) goals.goal[g].preferred = true;
        Answer answer;
        AnswerGoals(goals, &answer);
        ASSERT_GE(answer.conflictCount, 1);
        const Conflict& conflict = answer.conflict[0];
        std::vector<std::string> lines;
        for (int32_t w = 0; w < conflict.goalCount; ++w) {
            std::string line = IfWinsLine(goals, answer, conflict, w);
            SCOPED_TRACE(line);
            // What the change gives, searched on its own.
            Goals changed = goals;
            bool wins = changed.goal[conflict.goal[w]].preferred;
            changed.goal[conflict.goal[w]].preferred = !wins;
            Solution alternative;
            Solve(changed, &alternative);
            bool differs = false;
            for (int32_t g = 0; g < goals.count; ++g) {
                double there = conflict.ifWinsAll[w][g], now = answer.solution.outcome[g].measured;
                EXPECT_NEAR(there, alternative.outcome[g].measured, 1e-9 * std::max(1.0, std::abs(there))) << "goal " << g;
                if (std::abs(there - now) <= 1e-9 * std::max(1.0, std::max(std::abs(there), std::abs(now)))) continue;
                differs = true;
                char name[64];
                TextBuffer out{name, sizeof name};
                WriteGoalName(&out, goals.goal[g]);
                EXPECT_NE(line.find(name), std::string::npos) << "should name " << name;
            }
            if (!differs) {
                EXPECT_EQ(line, "") << "the answer itself";
                continue;
            }
            const char* says = wins ? " does not win: " : c.preferred.empty() ? " wins: " : " wins too: ";
            EXPECT_NE(line.find(says), std::string::npos);
            for (const std::string& before : lines) EXPECT_NE(line, before) << "two alternatives in the same words";
            lines.push_back(line);
        }
        if (c.goals == twoStops) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].rfind("If stop[0] ", 0), 0u) << lines[0];
            EXPECT_EQ(lines[1].rfind("If stop[1] ", 0), 0u) << lines[1];
        }
    }
}

TEST(Conflicts, LimitsAreMetAnywhereOnTheirSide) {
    // The climb of 15 pushes 39 across, well below 60: met, and no conflict.
    Goals goals = GoalsOf({{"gravity", "24px/s2"}, {"climb", "15px/s2"}, {"sideways", "<=60px/s2"}, {"halfTurn", ">=1s"},
                           {"turnRate", "90deg/s"}});
    Answer answer;
    AnswerGoals(goals, &answer);
    EXPECT_EQ(answer.conflictCount, 0);
    for (int32_t g = 0; g < goals.count; ++g) EXPECT_TRUE(Met(answer.solution.outcome[g])) << g;
    EXPECT_LT(answer.solution.outcome[2].measured, 60 * 0.95);  // far inside, no pull toward the line
    EXPECT_GT(answer.solution.outcome[3].measured, 60);         // half a turn slower than a second

    // Past the line by any amount is a miss: a limit is the line, not the line and a tolerance.
    Goal limit = goals.goal[2];
    Settings settings = answer.solution.settings;
    Outcome inside = MeasureGoal(limit, settings, goals.tolerance);
    EXPECT_DOUBLE_EQ(inside.miss, 0);
    limit.target = inside.measured - 0.01;
    EXPECT_FALSE(Met(MeasureGoal(limit, settings, goals.tolerance)));
    limit.bound = Bound::AtLeast;
    EXPECT_TRUE(Met(MeasureGoal(limit, settings, goals.tolerance)));
}

TEST(Conflicts, AnyTurnIsMeasuredLikeTheHalfTurn) {
    Goals goals = GoalsOf({{"turn", "90deg", "0.5s"}});
    Answer answer;
    AnswerGoals(goals, &answer);
    EXPECT_TRUE(Met(answer.solution.outcome[0]));
    const Settings& settings = answer.solution.settings;
    // 90 degrees is 8 steps; 180 the half turn; 100 degrees counts from the 9th step.
    EXPECT_EQ(answer.solution.outcome[0].measured, TurnFrame(settings, 8));
    Goal half = GoalsOf({{"turn", "180deg", "1s"}}).goal[0];
    EXPECT_EQ(MeasureGoal(half, settings, 0.05).measured, HalfTurnFrame(settings));
    EXPECT_EQ(StepsOfAngle(100), 9);
    EXPECT_EQ(StepsOfAngle(90), 8);
    EXPECT_EQ(StepsOfAngle(360), 32);
}

// A climb and a push across that pull apart: the way out is a whole gravity
// setting that meets both once stated, or, where none can (a push below the
// climb, a push past the strongest gravity), the relation said instead.
TEST(Conflicts, TheWayOutOfAClimbAndAPushIsOneAGoalsFileMayState) {
    struct WayOut {
        const char* climb;
        const char* across;
        const char* says;  // where no gravity lets both be met
    };
    const WayOut cases[] = {
        {"15px/s2", "60px/s2", nullptr},
        {"30px/s2", "300px/s2", nullptr},
        {"-20px/s2", "10px/s2", nullptr},
        {"15px/s2", "5px/s2", "cannot be below the climb"},
        {"0px/s2", "100000000000000px/s2", "stronger than the strongest gravityStrength"},
    };
    for (const WayOut& c : cases) {
        SCOPED_TRACE(std::string(c.climb) + " " + c.across);
        Goals goals = GoalsOf({{"gravity", "10"}, {"climb", c.climb}, {"sideways", c.across}});
        Answer answer;
        AnswerGoals(goals, &answer);
        ASSERT_GE(answer.conflictCount, 1);
        const Conflict& conflict = answer.conflict[0];
        ASSERT_EQ(conflict.relation, Relation::PushIsClimbPlusGravity);
        std::string reason = Reason(goals, conflict);
        if (c.says != nullptr) {
            EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
            EXPECT_EQ(reason.find("Only a gravity"), std::string::npos) << reason;
            continue;
        }
        ASSERT_EQ(conflict.number[3], std::floor(conflict.number[3])) << "a whole setting";
        std::string setting = std::to_string(static_cast<int64_t>(conflict.number[3]));
        EXPECT_NE(reason.find("(gravityStrength " + setting + ")"), std::string::npos) << reason;
        Goals wayOut = GoalsOf({{"gravity", setting.c_str()}, {"climb", c.climb}, {"sideways", c.across}});
        Answer met;
        AnswerGoals(wayOut, &met);
        EXPECT_EQ(met.conflictCount, 0) << reason;
    }
}

TEST(Conflicts, NoneWhereAllIsMet) {
    Goals goals = GoalsOf({{"halfTurn", "1s"}, {"gravity", "10"}, {"climb", "15px/s2"}, {"sideways", "39px/s2"}});
    Answer answer;
    AnswerGoals(goals, &answer);
    EXPECT_EQ(answer.conflictCount, 0);
    for (int i = 0; i < goals.count; ++i) EXPECT_TRUE(Met(answer.solution.outcome[i])) << i;
}

}  // namespace

namespace {

std::string WorkNote(const Answer& answer) {
    char data[1024] = "";
    TextBuffer out{data, sizeof data};
    WriteWorkNote(&out, answer);
    return data;
}

// Twelve reaches and ten stops against gravity, held still when idle: goals
// that pull every way at once, the most work a goals file of this size asks.
Goals ManyPullingGoals() {
    Goals goals = GoalsOf({{"gravity", "24px/s2"}, {"hoverIdle"}});
    const char* headings[] = {"up", "sideways", "down"};
    char text[4][32];
    for (int r = 0; r < 12; ++r) {
        snprintf(text[0], sizeof text[0], "%dpx/s", 100 + 50 * r);
        snprintf(text[1], sizeof text[1], "%dms", 200 + 300 * r);
        const char* parts[] = {text[0], text[1], headings[r % 3]};
        EXPECT_EQ(AddGoal(&goals, GoalKeyOfName("reach"), parts, 3).status, ReadStatus::Ok);
    }
    for (int s = 0; s < 10; ++s) {
        snprintf(text[2], sizeof text[2], "%dpx/s", 100 + 60 * s);
        if (s % 2 == 0) snprintf(text[3], sizeof text[3], "%dpx", 10 + 60 * (s / 2));  // alternately a distance and a time
        else snprintf(text[3], sizeof text[3], "%dms", 300 + 400 * (s / 2));
        const char* parts[] = {text[2], text[3]};
        EXPECT_EQ(AddGoal(&goals, GoalKeyOfName("stop"), parts, 2).status, ReadStatus::Ok);
    }
    return goals;
}

// Goals that never happen within a minute of play, each measured at its longest.
Goals NeverHappeningGoals() {
    Goals goals = GoalsOf({{"gravity", "24px/s2"}});
    const char* headings[] = {"up", "sideways", "down"};
    char text[2][32];
    for (int r = 0; goals.count < kMaxGoals; ++r) {
        snprintf(text[0], sizeof text[0], "%dpx/s", 5000 + 100 * r);
        snprintf(text[1], sizeof text[1], "%ds", 50 + r);
        const char* parts[] = {text[0], text[1], headings[r % 3]};
        EXPECT_EQ(AddGoal(&goals, GoalKeyOfName("reach"), parts, 3).status, ReadStatus::Ok);
    }
    return goals;
}

// The whole minutes of trial flight a work note names.
int64_t MinutesNamed(const std::string& note) {
    size_t end = note.find(" minutes of trial flight");
    if (end == std::string::npos) return -1;
    size_t begin = note.find_last_not_of("0123456789", end - 1) + 1;
    return std::stoll(note.substr(begin, end - begin));
}

}  // namespace

// However many goals pull apart, and however long their flights, an answer
// flies a bounded number of frames, the same in every build, counts every
// frame it flies, and says where the bound stopped it, in minutes of play.
TEST(Conflicts, AnAnswerStaysWithinItsWorkAndSaysWhereItStopped) {
    struct WorkCase {
        const char* name;
        Goals goals;
        bool stopped;
    };
    const WorkCase cases[] = {
        {"twenty-four goals pulling apart", ManyPullingGoals(), true},
        {"twenty-four goals that never happen", NeverHappeningGoals(), true},
        {"the new author's task", GoalsOf({{"halfTurn", "1s"}, {"gravity", "10"}, {"climb", "15px/s2"}, {"sideways", "60px/s2"}}),
         false},
    };
    constexpr int64_t kFramesPerMinute = 60 * kFramesPerSecond;
    for (const WorkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Answer answer;
        int64_t before = FramesFlown();
        AnswerGoals(c.goals, &answer);
        EXPECT_EQ(answer.frames, FramesFlown() - before) << "every frame flown counts, once";
        EXPECT_GT(answer.frames, 0);
        EXPECT_LE(answer.frames, kMostAnswerFrames);
        EXPECT_EQ(answer.searchStopped || answer.explanationsStopped, c.stopped);
        std::string note = WorkNote(answer);
        if (!c.stopped) {
            EXPECT_EQ(note, "");
            continue;
        }
        EXPECT_GT(answer.frames, kAnswerFrames / 2) << "stopped well before the bound";
        int64_t minutes = MinutesNamed(note);
        EXPECT_LE(minutes * kFramesPerMinute - kFramesPerMinute / 2, answer.frames) << note;
        EXPECT_GT(minutes * kFramesPerMinute + kFramesPerMinute / 2, answer.frames) << note;
        EXPECT_NE(note.find("fewer goals at once"), std::string::npos) << note;
    }
}

