// The answer's words: numbers as people read them, templates filled by name,
// and each goal's verdict, the same from the command line and the page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tuning/answer_text.h"
#include "tuning/conflicts.h"
#include "tuning/goal_reader.h"

namespace {

using namespace tuning;

// The returned string is built from the characters up to the terminating zero, so this relies on
// PutFigure ending what it writes in the buffer.
std::string Figure(double value, bool withSign = false) {
    char data[64];
    TextBuffer out{data, sizeof data};
    PutFigure(&out, value, withSign);
    return data;
}

// Rounding may carry into a new digit, as 999.96 gives 1000 and 9.99951 gives 10, and no zeros
// trail after the point. Digits before the point are kept even past four, so 62500 stays whole.
TEST(AnswerText, FiguresHaveFourSignificantDigits) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},          {14.4, "14.4"},    {-16.8, "-16.8"},   {0.03333333, "0.03333"}, {1.0 / 3, "0.3333"},
        {999.96, "1000"},  {1234.5, "1235"},  {62500, "62500"},    {18.75, "18.75"},        {1e-20, "0"},
        {100.0, "100"},    {9.99951, "10"},   {0.000123456, "0.0001235"},
        // Past 64 bits: a reach estimated from a push of next to nothing.
        {1.5e19, "15000000000000000000"}, {-7.2e19, "-72000000000000000000"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Figure(value), text) << value;
    EXPECT_EQ(Figure(4.2, true), "+4.2");
    EXPECT_EQ(Figure(-4.2, true), "-4.2");
    // Zero takes no sign even when one is asked for.
    EXPECT_EQ(Figure(0, true), "0");
}

TEST(AnswerText, TemplatesAreFilledByName) {
    char data[128];
    TextBuffer out{data, sizeof data};
    // One name begins with the other, so a slot has to match the whole name between the braces:
    // matching by prefix would put "one" where {ab} stands.
    const Slot slots[] = {{"a", "one"}, {"ab", "two"}};
    // {b} names no slot and the last brace is never closed; both are copied through as they stand.
    Fill(&out, "{ab} and {a}, not {b} or {a", slots, 2);
    EXPECT_STREQ(data, "two and one, not {b} or {a");
    // A full buffer keeps what fits, always ended.
    char small[8];
    // Eight bytes hold seven characters and the terminating zero, so the text is cut after
    // "climbin".
    TextBuffer cut{small, sizeof small};
    Put(&cut, "climbing fast");
    EXPECT_STREQ(small, "climbin");
    EXPECT_TRUE(cut.full);
}

std::string Verdict(const char* key, const char* value, double measured, bool happens = true, bool estimated = false) {
    Goals goals;
    AddGoal(&goals, GoalKeyOfName(key), &value, 1);
    Outcome outcome;
    outcome.measured = measured;
    outcome.happens = happens;
    outcome.estimated = estimated;
    outcome.tolerance = ToleranceOf(goals.goal[0], goals.tolerance);
    outcome.miss = (measured - goals.goal[0].target) / outcome.tolerance;
    outcome.pastShare = std::abs(measured - goals.goal[0].target) > std::abs(goals.goal[0].target) * goals.tolerance;
    char data[256];
    TextBuffer out{data, sizeof data};
    WriteVerdict(&out, goals.goal[0], outcome);
    return data;
}

TEST(AnswerText, Verdicts) {
    EXPECT_EQ(Verdict("climb", "15px/s2", 15), "met");
    EXPECT_EQ(Verdict("climb", "15px/s2", 14.4), "met, -0.6 px/s² (4%)");
    EXPECT_EQ(Verdict("climb", "15px/s2", 19.2), "misses: +4.2 px/s² (28% over)");
    EXPECT_EQ(Verdict("sideways", "60px/s2", 43.2), "misses: -16.8 px/s² (28% under)");
    EXPECT_EQ(Verdict("halfTurn", "1s", 62), "met, +0.03333 s (3.333%)");
    // Met only within the least difference counted, far past its share: said so,
    // not as if the share held.
    EXPECT_EQ(Verdict("halfTurn", "1ms", 1), "met within the least difference counted, 0.01667 s (1 frame): +0.01567 s (1567%)");
    EXPECT_EQ(Verdict("climb", "3px/s2", 2.4), "met within the least difference counted, 1 px/s²: -0.6 px/s² (20%)");
    EXPECT_EQ(Verdict("climb", "hover", 0.5), "misses: +0.5 px/s²");
    EXPECT_EQ(Verdict("gravity", "10", 10), "as stated");
    // The doubles' rounding is no difference: a push across of 60 px/s² measured
    // as 59.99999986.
    EXPECT_EQ(Verdict("sideways", "60px/s2", 60 - 1.314e-7), "met");
    EXPECT_EQ(Verdict("climb", "hover", 3e-9), "met");
    EXPECT_EQ(Verdict("reach", "300px/s", 0, false), "never, within a minute of play");
    // An estimate at the first second's rate names its time, unless a push of next
    // to nothing carries it past an hour of play.
    EXPECT_EQ(Verdict("reach", "300px/s", 6000, false, true), "not within a minute; at the first second's rate, after 100 s (6000 frames)");
    EXPECT_EQ(Verdict("reach", "300px/s", 7.2e19, false, true), "not within a minute; at the first second's rate, after over an hour");
}

// A conflict of four goals, the most one holds, is written whole: its
// compromise and each "if it wins" name every goal's figure.
TEST(AnswerText, AConflictOfFourGoalsIsWrittenWhole) {
    Goals goals;
    const std::vector<std::vector<const char*>> asked = {
        {"reach", "300px/s", "1s", "up"}, {"gravity", "24px/s2"}, {"climb", "15px/s2"}, {"hoverIdle"}};
    for (const auto& words : asked)
        ASSERT_EQ(AddGoal(&goals, GoalKeyOfName(words[0]), words.data() + 1, static_cast<int32_t>(words.size() - 1)).status,
                  ReadStatus::Ok);
    Answer answer;
    Conflict& conflict = answer.conflict[answer.conflictCount++];
    for (int32_t m = 0; m < 4; ++m) {
        conflict.goal[conflict.goalCount++] = m;
        answer.solution.outcome[m].measured = 12345.678 + m;
        for (int32_t w = 0; w < 4; ++w) conflict.ifWins[w][m] = conflict.ifWinsAll[w][m] = 23456.789 + m;
    }
    char data[1024];
    TextBuffer out{data, sizeof data};
    WriteCompromise(&out, goals, answer, conflict);
    EXPECT_FALSE(out.full);
    EXPECT_TRUE(std::string(data).ends_with("holds still when idle 12349 px/s²")) << data;
    for (int32_t w = 0; w < 4; ++w) {
        TextBuffer wins{data, sizeof data};
        WriteIfWins(&wins, goals, answer, conflict, w);
        EXPECT_TRUE(std::string(data).ends_with("holds still when idle 23460 px/s²")) << data;
    }
}

// What settings give is shown as an author reads it: a figure within the
// doubles' rounding of 0 is 0 (thrust 0 across gravity pushes -2.6e-7 px/s²).
TEST(AnswerText, NoiseReadsAsZero) {
    const struct {
        std::vector<const char*> goal;
        double measured;
        const char* text;
    } cases[] = {
        {{"sideways", "<=40px/s2"}, -2.629e-7, "0 px/s²"},
        {{"climb", "hover"}, 4e-9, "0 px/s²"},
        {{"initialSpeed", "100px/s"}, 1e-6, "0 px/s"},
        {{"sideways", "60px/s2"}, 0.001766, "0.001766 px/s²"},  // a real difference stays
        {{"climb", "hover"}, 0.0005, "0.0005 px/s²"},
    };
    for (const auto& c : cases) {
        Goals goals;
        ASSERT_EQ(AddGoal(&goals, GoalKeyOfName(c.goal[0]), c.goal.data() + 1, static_cast<int32_t>(c.goal.size() - 1)).status,
                  ReadStatus::Ok);
        Outcome outcome;
        outcome.measured = c.measured;
        char data[64];
        TextBuffer out{data, sizeof data};
        WriteMeasured(&out, goals.goal[0], outcome);
        EXPECT_STREQ(data, c.text) << c.measured;
    }
}

// The verdict's words and the flag the page reads agree: "met" exactly where
// the goal is met, a goal estimated beyond a minute of play too.
TEST(AnswerText, TheVerdictSaysMetWhereTheGoalIsMet) {
    const std::vector<std::vector<std::vector<const char*>>> sets = {
        {{"stop", "300px/s", ">=2s"}},
        {{"stop", "300px/s", "<=2s"}},
        {{"reach", "3000px/s", ">=100s"}},
        {{"reach", "100000px/s", "100s"}},
        {{"gravity", "10"}, {"stop", "300px/s", "100s"}},
        {{"sideways", "<=40px/s2"}, {"topSpeed", ">=300px/s"}},
    };
    for (const auto& set : sets) {
        Goals goals;
        for (const auto& words : set)
            ASSERT_EQ(AddGoal(&goals, GoalKeyOfName(words[0]), words.data() + 1, static_cast<int32_t>(words.size() - 1)).status,
                      ReadStatus::Ok);
        Answer answer;
        AnswerGoals(goals, &answer);
        for (int32_t g = 0; g < goals.count; ++g) {
            if (goals.goal[g].isSetting) continue;  // "as stated"
            char data[256];
            TextBuffer out{data, sizeof data};
            WriteVerdict(&out, goals.goal[g], answer.solution.outcome[g]);
            EXPECT_EQ(std::string(data).rfind("met", 0) == 0, Met(answer.solution.outcome[g])) << set[0][0] << " " << g << ": " << data;
        }
    }
}

// A measured time names its frames, and one frame is "1 frame".
TEST(AnswerText, FramesAgreeInNumber) {
    Goals goals;
    const char* one[] = {"1f"};
    ASSERT_EQ(AddGoal(&goals, GoalKeyOfName("stepTime"), one, 1).status, ReadStatus::Ok);
    for (const auto& [frames, text] : {std::pair{1.0, "0.01667 s (1 frame)"}, std::pair{2.0, "0.03333 s (2 frames)"}}) {
        Outcome outcome;
        outcome.measured = frames;
        char data[64];
        TextBuffer out{data, sizeof data};
        WriteMeasured(&out, goals.goal[0], outcome);
        EXPECT_STREQ(data, text);
    }
}

TEST(AnswerText, GoalsInWords) {
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"halfTurn", "1s"}, "half a turn in 1 s"},
        {{"gravity", "10"}, "gravity strength 10"},
        {{"climb", "hover"}, "hovering with thrust held against gravity"},
        {{"reach", "300px/s", "2s", "up"}, "reaching 300 px/s straight up against gravity in 2 s"},
        {{"stop", "300px/s", "80px"}, "stopping from 300 px/s within 80 px"},
        {{"gravityDirection", "left"}, "gravity pulling toward 16 (left)"},
        {{"thrusterButton", "fire1"}, "the thruster on fire1"},
        {{"sideways", "<=40px/s2"}, "a push across gravity of at most 40 px/s²"},
        {{"reach", "300px/s", ">=2s"}, "reaching 300 px/s across gravity in at least 2 s"},
        {{"turn", "90deg", "0.5s"}, "turning 90° in 0.5 s"},
        {{"turn", "0.25turn", "<=10f"}, "turning 90° in at most 0.1667 s"},
    };
    for (const auto& [words, text] : cases) {
        Goals goals;
        ASSERT_EQ(AddGoal(&goals, GoalKeyOfName(words[0]), words.data() + 1, static_cast<int32_t>(words.size() - 1)).status,
                  ReadStatus::Ok);
        char data[256];
        TextBuffer out{data, sizeof data};
        WriteGoal(&out, goals.goal[0]);
        EXPECT_STREQ(data, text);
    }
}

}  // namespace
