// torvane tune on the command line: the new author's task answered in one
// command, goals from a file as from options, --strict, the files it writes,
// its refusals, and explain reporting tune's answer back as the goals.
#include <gtest/gtest.h>

#include "sim/tests/run_torvane.h"
#include "sim/tests/temp_directory.h"
#include "tools/json/json_input.h"

namespace {


// The goals conflict on purpose. Gravity strength 10 pulls 24 px/s², so a climb of 15 needs a
// thrust of 39 px/s², while a push across of 60 leaves a climb of 36. No single thrust meets both.
// Tests that change the arguments work on a copy.
const std::vector<std::string> kTask = {"tune", "--half-turn", "1s", "--gravity", "10", "--climb", "15px/s2", "--sideways", "60px/s2"};

// Follows one answer through its three forms: the printed report, the block written with -o, and
// explain's reading of that block. The same arguments are then run again with a preference, to see
// the compromise give way to the preferred goal.
TEST(TuneCommand, TheNewAuthorsTaskInOneCommand) {
    TempDirectory directory;
    std::vector<std::string> args = kTask;
    args.insert(args.end(), {"-o", directory / "ship.block"});
    Ran ran = Torvane(args);
    // The text and the block are only worth reading after a successful run, so a failure stops the
    // test here and shows the error.
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    std::string text = Flattened(ran.out);
    // The settings where the dialog shows them, with its own labels and help.
    for (const char* row : {"Power of thrust : 18 Enter the strength of the reactor", "Rotation speed : 27 Choose the rotation speed",
                            "Gravity strength : 10 Choose the strength of the gravity", "Thruster Up button Choose the button"})
        EXPECT_NE(text.find(row), std::string::npos) << row;
    // Each goal measured, and the conflict with its numbers and the way out.
    for (const char* line : {"half a turn in 1 s: 1 s (60 frames); met", "gravity strength 10: 10; as stated",
                             "climbing 15 px/s² with thrust held against gravity: 19.2 px/s²; misses: +4.2 px/s² (28% over)",
                             "a push across gravity of 60 px/s²: 43.2 px/s²; misses: -16.8 px/s² (28% under)",
                             "a climb of 15 px/s² pushes about 39 px/s² across, and a push of 60 px/s² climbs about 36 px/s², 21 px/s² apart",
                             "Now, the closest compromise: climb 19.2 px/s², push across 43.2 px/s²",
                             "If climb wins (--prefer climb): climb 14.4 px/s², push across 38.4 px/s²",
                             "If push across wins (--prefer sideways): climb 36 px/s², push across 60 px/s²",
                             "\"thrustPower\": 18", "Wrote " })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << ran.out;
    // The size is exact, so a block with anything added or cut off fails even if explain could
    // still read it.
    EXPECT_EQ(TempDirectory::Read(directory / "ship.block").size(), 41u);

    // explain of the block reports the goals back.
    Ran explained = Torvane({"explain", directory / "ship.block"});
    // The exit status is not checked on its own; the output goes into the failure message of each
    // search below.
    std::string back = Flattened(explained.out);
    EXPECT_NE(back.find("half a turn (16 steps) on frame 60 (1 s)"), std::string::npos) << back;
    EXPECT_NE(back.find("up against gravity (the climb) 19.2 px/s², across 43.2 px/s²"), std::string::npos) << back;
    EXPECT_NE(back.find("43.2 = 19.2 + 24 px/s²"), std::string::npos) << back;

    // Preferring the climb meets it, and each alternative names the winners it needs.
    args.insert(args.end(), {"--prefer", "climb"});
    // These arguments still hold -o, so this run writes ship.block again with the preferred
    // answer. The explain step above has to come first, as it expects the compromise's 19.2 and
    // 43.2.
    std::string preferred = Flattened(Torvane(args).out);
    // Thrust 16 gives 38.4 px/s², a climb of 14.4 after gravity, which is 4% under 15 and counts
    // as met. Preferring both goals leads back to the same thrust 18 as preferring neither.
    for (const char* line : {"climbing 15 px/s² with thrust held against gravity: 14.4 px/s²; met",
                             "If push across wins too (--prefer climb --prefer sideways): push across 43.2 px/s², climb 19.2 px/s²",
                             "If climb does not win (without --prefer): push across 43.2 px/s², climb 19.2 px/s²"})
        EXPECT_NE(preferred.find(line), std::string::npos) << line << "\n" << preferred;
}

// A missed goal alone is no error: the first test runs the same task without --strict and gets
// status 0. With --strict the status becomes 1, but the full report still goes to standard output,
// so the conflict can be read there.
TEST(TuneCommand, StrictFailsOnlyWhereAGoalMisses) {
    std::vector<std::string> strict = kTask;
    strict.push_back("--strict");
    Ran missed = Torvane(strict);
    EXPECT_EQ(missed.status, 1);
    EXPECT_EQ(missed.err, "torvane: tune --strict: not every goal is met within its tolerance\n");
    EXPECT_NE(missed.out.find("What cannot all be met"), std::string::npos);
    // Without the push across nothing competes with the climb, so the same half turn, gravity and
    // climb pass, and the section about conflicts must be gone as well.
    Ran met = Torvane({"tune", "--half-turn", "1s", "--gravity", "10", "--climb", "15px/s2", "--strict"});
    EXPECT_EQ(met.status, 0) << met.out;
    EXPECT_EQ(met.out.find("What cannot all be met"), std::string::npos);
    // A wider tolerance meets more.
    Ran wide = Torvane({"tune", "--gravity", "10", "--climb", "15px/s2", "--sideways", "20px/s2", "--tolerance", "90%", "--strict"});
    EXPECT_EQ(wide.status, 0) << wide.out;
}

TEST(TuneCommand, AGoalsFileIsTheSameAsOptions) {
    TempDirectory directory;
    // Covers both ways of writing a goal with parts: reach as a list, which matches a repeated
    // --reach, and stop as a single object. The $schema field is accepted without becoming a goal.
    std::string goals = directory.Write("ship.goals.json", R"({
        "$schema": "goals.schema.json",
        "halfTurn": "1s", "gravity": 10, "climb": "15px/s2", "sideways": "60px/s2",
        "reach": [{"to": "300px/s", "in": "2s", "heading": "down"}, {"to": "120px/s", "in": "3s"}],
        "stop": {"from": "300px/s", "in": "400px"},
        "tolerance": "10%", "prefer": ["climb"]
    })");
    Ran fromFile = Torvane({"tune", goals});
    Ran fromOptions = Torvane({"tune", "--half-turn", "1s", "--gravity", "10", "--climb", "15px/s2", "--sideways", "60px/s2",
                               "--reach", "300px/s", "2s", "down", "--reach", "120px/s", "3s", "--stop", "300px/s", "400px",
                               "--tolerance", "10%", "--prefer", "climb"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    // The whole output is compared, so an answer that mentioned where its goals came from would
    // fail here.
    EXPECT_EQ(fromFile.out, fromOptions.out);
    // Equal outputs would also result if both forms ignored the tolerance, so its value is looked
    // for separately.
    EXPECT_NE(fromFile.out.find("tolerance 10%"), std::string::npos);
    // Options add to a file's goals.
    Ran both = Torvane({"tune", goals, "--initial-speed", "120px/s"});
    EXPECT_NE(both.out.find("a starting speed of 120 px/s: 120 px/s; met"), std::string::npos) << both.out;
}

// One command that must fail: its arguments, the exit status, and a piece of text the error output
// must contain. The text need not be the whole message, so cases can leave out the temporary
// directory's path.
struct Refusal {
    std::vector<std::string> args;
    int status;
    std::string message;
};

TEST(TuneCommand, RefusalsNameTheOptionAndWhatItTakes) {
    TempDirectory directory;
    // The files are written while this table is built, so they all exist before the first command
    // runs; none.json is only a path and is never created. A bare tune is the one case with status
    // 2, and the others, whose arguments cannot be used, give 1. The huge number is quoted as its
    // first 40 digits and an ellipsis, which keeps the message short.
    const Refusal cases[] = {
        {{"tune"}, 2, "torvane: tune: no goals; give a goals file or goal options such as --half-turn 1s --climb 15px/s2"},
        {{"tune", "--climb", "fast"}, 1, "torvane: --climb: expected an acceleration such as 15px/s2, or hover, got \"fast\""},
        {{"tune", "--half-turn", "1"}, 1, "torvane: --half-turn: expected a time such as 1s, 500ms or 60f (frames), got \"1\""},
        {{"tune", "--reach", "300px/s"}, 1, "torvane: --reach TIME: missing; expected a time such as 1s"},
        {{"tune", "--reach", "300px/s", "1s", "left"}, 1, "torvane: --reach HEADING: expected up, sideways or down"},
        {{"tune", "--stop", "300px/s", "soon"}, 1, "torvane: --stop TIME-OR-DISTANCE: expected a time such as 0.5s, 30f or 500ms, or a distance"},
        {{"tune", "--climb", "15px/s2", "--prefer", "sideways"}, 1, "torvane: --prefer: \"sideways\" is not one of the goals asked for (climb)"},
        {{"tune", "--climb", "15px/s2", "--tolerance", "lots"}, 1, "torvane: --tolerance: expected a share such as 5%"},
        {{"tune", directory.Write("bad.json", R"({"climb": "15px/s2", "clim": "hover"})")}, 1, "bad.json: clim: unknown field"},
        {{"tune", directory.Write("part.json", R"({"reach": {"to": "300px/s", "in": "soon"}})")}, 1,
         "part.json: reach.in: expected a time such as 1s"},
        {{"tune", directory.Write("list.json", R"({"reach": [{"to": "300px/s"}]})")}, 1, "list.json: reach[0].in: missing"},
        {{"tune", directory.Write("flag.json", R"({"hoverIdle": "yes"})")}, 1, "flag.json: hoverIdle: expected true or false"},
        {{"tune", directory / "none.json"}, 1, "none.json: no such file"},
        {{"tune", directory.Write("huge.json", R"({"halfTurn": 1)" + std::string(100000, '0') + "}")}, 1,
         "huge.json: halfTurn: the number '1" + std::string(39, '0') + "\u2026' is too large"},
        // A NUL inside a value is no end of it: "1s\u0000junk" is not 1s.
        {{"tune", directory.Write("nul.json", R"({"halfTurn": "1s\u0000junk"})")}, 1,
         "nul.json: halfTurn: expected a time such as 1s, 500ms or 60f (frames), got \"1s\\u0000junk\""},
        {{"tune", directory.Write("nul-tolerance.json", R"({"halfTurn": "1s", "tolerance": "5%\u0000x"})")}, 1,
         "nul-tolerance.json: tolerance: expected a share such as 5%"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.args.back());
        Ran ran = Torvane(c.args);
        EXPECT_EQ(ran.status, c.status) << ran.out;
        EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
        // Exactly one line break means one message: a single mistake must not bring a second
        // complaint or a usage text after it.
        EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    }
}

// Each goal option takes exactly the values its form names: a file after it is a
// file, a number and its unit given apart are one value, and every bad goal is
// reported at once.
TEST(TuneCommand, ArgumentsAsTheAuthorMeantThem) {
    TempDirectory directory;
    const std::string settings = directory.Write("drone.settings.json", R"({"gravityStrength": 10})");
    const std::string goals = directory.Write("lander.goals.json", R"({"gravity": "24px/s2", "climb": "30px/s2"})");
    // A command that must succeed, with the piece of the answer that shows how its arguments were
    // understood.
    struct Accepted {
        std::vector<std::string> args;
        std::string line;  // in the answer
    };
    // The expected text shows which reading was taken. In the first case --climb takes only hover,
    // so the path after it becomes the settings to start from. In the second, --prefer comes
    // before the file holding the goal it names, so preferences cannot be checked until the files
    // are read. For the limit, a climb of 15 against 24 needs 39 px/s²; thrust 16 gives 38.4,
    // which stays below 40.
    const Accepted accepted[] = {
        {{"tune", "--climb", "hover", settings}, "Settings no goal asks for are those of " + settings},
        {{"tune", "--prefer", "climb", goals}, "climbing 30 px/s² with thrust held against gravity"},
        {{"tune", "--half-turn", "0.6", "s"}, "half a turn in 0.6 s: 0.6 s (36 frames); met"},
        {{"tune", "--half-turn=0.6S"}, "half a turn in 0.6 s: 0.6 s (36 frames); met"},
        {{"tune", "--sideways", "<=", "40px/s2", "--climb", "15px/s2", "--gravity", "24px/s2"},
         "a push across gravity of at most 40 px/s²: 38.4 px/s²; met"},
        {{"tune", "--reach", "300px/s", "1.5", "sec", settings}, "reaching 300 px/s across gravity in 1.5 s"},
        {{"tune", "--turn", "90", "deg", "0.5", "s"}, "turning 90° in 0.5 s: 0.5 s (30 frames); met"},
        {{"tune", "--half-turn", "1s", "--tolerance", "7", "%"}, "(tolerance 7%)"},
    };
    for (const Accepted& c : accepted) {
        // Many cases share the first option or the last argument, so the trace names both. Each
        // case needs at least two arguments for this.
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        Ran ran = Torvane(c.args);
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_NE(Flattened(ran.out).find(c.line), std::string::npos) << ran.out;
    }

    // Messages that end in a line break also pin the end of the line, so a suggestion added after
    // them would fail the case. The shortened value is again 40 characters, a 1 and 39 of the 80
    // letters. Places count from 0, so with two stop goals stop[2] is already one too far.
    const Refusal refused[] = {
        {{"tune", "--reach", "300px/s", settings}, 1,
         "torvane: --reach TIME: \"" + settings + "\" looks like a file, so it is left to be one; the form is --reach SPEED TIME [HEADING]"},
        {{"tune", "--half-turn", "1"}, 1, "got \"1\"; did you mean 1s?"},
        // A value cut for the message keeps its closing quote.
        {{"tune", "--half-turn", "1" + std::string(80, 's')}, 1, "got \"1" + std::string(39, 's') + "\u2026\"; did you mean 1s?"},
        {{"tune", "--turn", "90", "1s"}, 1, "torvane: --turn ANGLE: expected an angle such as 90deg"},
        {{"tune", "--climb", "15px/s2", "--prefer", "clim"}, 1,
         "torvane: --prefer: \"clim\" is not one of the goals asked for (climb); did you mean climb?"},
        {{"tune", "--stop", "300px/s", "1s", "--stop", "100px/s", "1s", "--prefer", "stop[2]"}, 1,
         "there are 2 stop goals, so stop[0] to stop[1]"},
        {{"tune", "--stop", "300px/s", "1s", "--prefer", "stop[1]"}, 1, "--prefer: \"stop[1]\": a place among goals of one name is NAME[N], "
                                                                       "counted from 0; there is 1 stop goal, stop[0]\n"},
        {{"tune", "--gravity-direction", "<=3"}, 1, "--gravity-direction: takes no limit (<= or >=)"},
        // A tolerance is no limit: said, with the form, never offered back as it was written.
        {{"tune", "--half-turn", "1s", "--tolerance", "<=5%"}, 1,
         "torvane: --tolerance: takes no limit (<= or >=), only a share such as 5% (or 5), from 0 to 100; got \"<=5%\"\n"},
        {{"tune", "--half-turn", "1s", "--tolerance", "5%", "--tolerance", "6%"}, 1, "torvane: --tolerance: given twice; tune takes one tolerance\n"},
        {{"tune", "--half-turn", "1s", "--tolerance"}, 1, "torvane: --tolerance: expected PERCENT after it"},
        {{"tune", "--tolerance", goals}, 1,
         "torvane: --tolerance PERCENT: \"" + goals + "\" looks like a file, so it is left to be one; the form is --tolerance PERCENT"},
        {{"tune", "--prefer"}, 1, "--prefer: expected GOAL after it"},
        {{"tune", "--hover-idle=maybe"}, 1, "torvane: --hover-idle: a flag, which takes no value; got \"maybe\"\n"},
        // A file after --prefer is a file, as after a goal option.
        {{"tune", "--prefer", goals}, 1,
         "torvane: --prefer GOAL: \"" + goals + "\" looks like a file, so it is left to be one; the form is --prefer GOAL"},
    };
    for (const Refusal& c : refused) {
        SCOPED_TRACE(c.args.back());
        Ran ran = Torvane(c.args);
        EXPECT_EQ(ran.status, c.status) << ran.out;
        EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
    }

    // Every bad goal at once, from the command line and a goals file alike, a line
    // each: each bad part of a goal, a file that cannot be read, a bad --prefer.
    const std::string bad = directory.Write("bad.goals.json", R"({"halfTurn": "1", "climb": "fast", "sideways": "60px/s2"})");
    // Three kinds of mistake in one file: a reach with a bad speed and no time, a climb that is no
    // acceleration, and a preference for a misspelt goal. They give four messages, as both parts
    // of the reach are reported.
    const std::string parts = directory.Write("parts.goals.json", R"({"reach": {"to": "1"}, "climb": "fast", "prefer": ["sidways"]})");
    // The arguments leave out the leading "tune", which the loop adds. The number of lines matters
    // as much as their text, because it is compared with the number of messages, so a case must
    // list every message it expects.
    struct AllAtOnce {
        std::vector<std::string> args;
        std::vector<std::string> lines;  // in the messages, each on its own line
    };
    // Valid arguments are mixed in and must stay silent: --gravity 24 in the first case gives no
    // line. A goal with several parts gives a line for each bad one, so --reach 1 2 3 gives three.
    // A file that cannot be read does not stop the options from being checked.
    const AllAtOnce cases[] = {
        {{bad, "--gravity", "24", "--sink", "0.6sex", "--stop", "300px/s", "1"},
         {"bad.goals.json: halfTurn: expected a time", "bad.goals.json: climb: expected an acceleration", "--sink: expected an acceleration",
          "--stop TIME-OR-DISTANCE: expected a time"}},
        {{"--half-turn", "1", "--climb", "10", directory / "nofile.json"},
         {"nofile.json: no such file", "--half-turn: expected a time", "--climb: expected an acceleration"}},
        {{"--reach", "1", "2", "3"}, {"--reach SPEED: expected a speed", "--reach TIME: expected a time", "--reach HEADING: expected up, sideways or down"}},
        {{"--turn", "400deg", "1"}, {"--turn ANGLE: expected an angle", "--turn TIME: expected a time"}},
        {{"--reach", "1"}, {"--reach SPEED: expected a speed", "--reach TIME: missing; expected a time"}},
        {{"--climb", "fast", "--half-turn", "1", "--prefer", "sideways"},
         {"--climb: expected an acceleration", "--half-turn: expected a time", "--prefer: \"sideways\" is not one of the goals asked for (halfTurn, climb)"}},
        {{"--climb", "fast", "--prefer", "climb"}, {"--climb: expected an acceleration"}},  // asked for, though badly written
        {{parts}, {"parts.goals.json: climb: expected an acceleration", "parts.goals.json: reach.to: expected a speed",
                   "parts.goals.json: reach.in: missing", "parts.goals.json: prefer: \"sidways\" is not one of the goals asked for"}},
        {{"--prefer", goals, "--half-turn", "1"}, {"--prefer GOAL: \"" + goals + "\" looks like a file", "--half-turn: expected a time"}},
    };
    for (const AllAtOnce& c : cases) {
        std::vector<std::string> args = {"tune"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Prints the whole command, since the last argument alone, often just "1", would not tell
        // the cases apart.
        SCOPED_TRACE(::testing::PrintToString(args));
        Ran ran = Torvane(args);
        EXPECT_EQ(ran.status, 1);
        for (const std::string& line : c.lines) EXPECT_NE(ran.err.find(line), std::string::npos) << line << "\n" << ran.err;
        // The searches above find what is expected in whatever order it comes; the count catches
        // any message beyond that, such as a goal reported twice.
        EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), static_cast<std::ptrdiff_t>(c.lines.size())) << ran.err;
    }
}

// One of two goals of a kind wins by its place, and the answer names each by it.
TEST(TuneCommand, OneOfTwoGoalsOfAKindWins) {
    // The same speed cannot be stopped in both 1 s and 3 s by one deceleration, so one goal has to
    // give way. The second is preferred, which shows that the place picks the winner and not the
    // order given.
    Ran ran = Torvane({"tune", "--stop", "300px/s", "1s", "--stop", "300px/s", "3s", "--prefer", "stop[1]"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    std::string text = Flattened(ran.out);
    EXPECT_NE(text.find("stopping from 300 px/s in 3 s: 3 s (180 frames); met"), std::string::npos) << text;
    EXPECT_NE(text.find("Preferred: stop[1]"), std::string::npos) << text;
    // With both preferred or neither, the answer is 1.5 s, where the misses are equal: 50% over 1
    // s and 50% under 3 s. The names are quoted in the suggested command because shells treat
    // square brackets as a pattern.
    EXPECT_NE(text.find("If stop[0] wins too (--prefer 'stop[0]' --prefer 'stop[1]'): stop[0] 1.5 s"), std::string::npos) << text;
    EXPECT_NE(text.find("If stop[1] does not win (without --prefer): stop[0] 1.5 s"), std::string::npos) << text;
}

// The settings file tune writes names its schema; one rewritten in place keeps its
// own. (A file tune starts from is one of its inputs, which it never writes over.)
TEST(TuneCommand, TheSettingsFileNamesItsSchema) {
    TempDirectory directory;
    // Only a path at this point, so the first run has no earlier file whose schema it could keep.
    const std::string fresh = directory / "fresh.settings.json";
    ASSERT_EQ(Torvane({"tune", "--half-turn", "1s", "--settings", fresh}).status, 0);
    EXPECT_EQ(Json::parse(TempDirectory::Read(fresh)).at("$schema"), "settings.schema.json");
    const std::string start = directory.Write("start.settings.json", R"({"gravityStrength": 10})");
    // Its gravity differs from the starting file's, so the result shows which file each value came
    // from.
    const std::string own = directory.Write("own.settings.json", R"({"$schema": "../schemas/settings.schema.json", "gravityStrength": 3})");
    Ran ran = Torvane({"tune", start, "--half-turn", "1s", "--settings", own});
    ASSERT_EQ(ran.status, 0) << ran.err;
    Json written = Json::parse(TempDirectory::Read(own));
    EXPECT_EQ(written.at("$schema"), "../schemas/settings.schema.json");
    // The 10 comes from the starting file, not the 3 that stood here before: of these two fields,
    // only the schema survives the rewrite.
    EXPECT_EQ(written.at("gravityStrength"), 10);
    // Searching backwards from position 0 can match only at the start, so this tests how the raw
    // text begins: the schema is the first field, indented by two spaces.
    EXPECT_EQ(TempDirectory::Read(own).rfind("{\n  \"$schema\": ", 0), 0u);
}

// Files given to tune are told apart by content: a goals file, and a settings
// file, scenario or block to start from, at most one of each. The answer says
// where the settings no goal asks for came from.
TEST(TuneCommand, TakesAGoalsFileAndSettingsToStartFromByContent) {
    TempDirectory directory;
    // The rotation speed and thrust are far from what the goals lead to, so a change in them is
    // plain to see.
    const std::string settings = R"({"thrustPower": 31, "rotationSpeed": 5, "initialSpeed": 9, "initialDirections": [4, 12],
        "deceleration": 7, "gravityStrength": 12, "gravityDirections": [16], "player": 2, "thrusterButton": "fire1",
        "trailingValue": 77})";
    // Single letters without an ending leave only the content to tell the files apart. The
    // scenario wraps the very same settings text, and the block is made from it below, so all
    // three starting files carry equal settings. The paths for the block and the state are still
    // empty here.
    const std::string settingsFile = directory.Write("a", settings), scenario = directory.Write("b", R"({"frames": 5, "settings": )" + settings + "}"),
                      block = directory / "c", goals = directory.Write("d", R"({"halfTurn": "1s", "climb": "15px/s2"})"),
                      moreGoals = directory.Write("e", R"({"sideways": "60px/s2"})"), state = directory / "f";
    ASSERT_EQ(Torvane({"block", settingsFile, "-o", block}).status, 0);
    ASSERT_EQ(Torvane({"sim", directory.Write("saves", R"({"frames": 2, "operations": [{"frame": 1, "do": "save", "file": "s"}]})"),
                       "--states", directory / "states"}).status, 0);
    // The save named "s" on frame 1 is written as s-1.state. Renaming it takes away the ending
    // that would give its kind away.
    std::filesystem::rename(directory / "states/s-1.state", state);

    const std::string noGoalsFile = directory.Write("h", R"({"tolerance": "10%"})");
    const std::string start = "Settings no goal asks for are those of ";
    const std::string noGoals = "torvane: " + settingsFile + ": settings to start from, but no goals; give a goals file or goal options";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string text;  // in the answer, or the message the error starts with
    };
    // The order of the files varies so that neither kind has to come first. Where two files of one
    // kind are given, the message blames the later one and names the earlier, even with a goals
    // file between them.
    const Case cases[] = {
        {{goals}, 0, "2 goals, each measured"},  // the module's defaults: no line says where they came from
        {{settingsFile, goals}, 0, start + settingsFile + " (settings).\n"},
        {{goals, scenario}, 0, start + scenario + " (a scenario).\n"},
        {{block, goals}, 0, start + block + " (a settings block).\n"},
        {{scenario, "--half-turn", "1s", "--climb", "15px/s2"}, 0, start + scenario + " (a scenario).\n"},
        {{settingsFile}, 1, noGoals},
        {{noGoalsFile}, 1, "torvane: " + noGoalsFile + ": a goals file with no goals; give goals in it or goal options"},
        {{goals, moreGoals}, 1, "torvane: " + moreGoals + ": a second goals file, after " + goals +
                                    "; tune reads one, and goal options add to its goals\n"},
        {{settingsFile, goals, block}, 1, "torvane: " + block + ": a second file of settings, after " + settingsFile +
                                              "; tune starts from one settings file, scenario or block\n"},
        {{state, goals}, 1, "torvane: " + state + ": a saved state, which holds no settings; torvane inspect shows what it holds\n"},
    };
    // Stays empty until the first run that starts from a file of settings; the later ones are
    // compared with it.
    std::string answered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        std::vector<std::string> args = {"tune"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--settings", directory / "out.json"});
        Ran ran = Torvane(args);
        EXPECT_EQ(ran.status, c.status) << ran.err;
        if (c.status != 0) {
            // An error must begin with the expected text, while an answer may hold it anywhere.
            EXPECT_TRUE(ran.err.starts_with(c.text)) << ran.err;
            continue;
        }
        // Checks both directions: the line about the source of the settings appears when a case
        // expects it and is absent when the defaults were used.
        EXPECT_EQ(ran.out.find(start) != std::string::npos, c.text.starts_with(start)) << ran.out;
        EXPECT_NE(ran.out.find(c.text), std::string::npos) << ran.out;
        Json answer = Json::parse(TempDirectory::Read(directory / "out.json")), given = Json::parse(settings);
        // The same 27 as in the first test's answer for a half turn in 1 s, whether the settings
        // started from 5 or from the defaults.
        EXPECT_EQ(answer["rotationSpeed"], 27);
        EXPECT_NE(Flattened(ran.out).find("climbing 15 px/s² with thrust held against gravity: "), std::string::npos);
        // Leaves the loop before the answer is remembered, so the one built on the defaults is
        // never compared with those built on the file.
        if (!c.text.starts_with(start)) {
            EXPECT_EQ(answer["gravityStrength"], 20) << "the module's defaults, with no file of settings";
            continue;
        }
        // Only what the goals ask for moves: the turn and the thrust of the climb.
        for (const char* kept : {"initialSpeed", "initialDirections", "deceleration", "gravityStrength", "gravityDirections",
                                 "player", "thrusterButton", "trailingValue"})
            EXPECT_EQ(answer[kept], given[kept]) << kept;
        // Gravity 12 pulls 28.8 px/s², so a climb of 15 needs about 43.8 of thrust. That is near
        // strength 18, well away from the 31 given.
        EXPECT_NE(answer["thrustPower"], given["thrustPower"]);
        // Every kind of file gives the same answer.
        if (!answered.empty()) EXPECT_EQ(answer.dump(), answered);
        answered = answer.dump();
    }
}

// Goal sets answered by tune, and explain of the answer: each goal's figure is
// there again, as tune measured it.
TEST(TuneCommand, ExplainReportsTheGoalsBack) {
    // The goals go to tune, the speeds to explain, which needs to be told the speed whose reach
    // and stop times it should report. A case without such goals leaves the speeds empty.
    struct Case {
        std::vector<std::string> goals;
        std::vector<std::string> explainSpeeds;
        std::vector<std::string> reported;
    };
    // With no gravity the three headings take the same 1 s, while the last case asks only about
    // reaching speed upwards against gravity. The idle case needs a deceleration stronger than
    // gravity: 25.92 against 24 px/s².
    const Case cases[] = {
        {{"--half-turn", "0.5s", "--gravity", "0", "--reach", "300px/s", "1s", "--stop", "300px/s", "0.5s"},
         {"--speed", "300px/s"},
         {"half a turn (16 steps) on frame 30 (0.5 s)", "300 px/s up 1 s sideways 1 s down 1 s stop 0.5 s"}},
        {{"--gravity", "10", "--climb", "15px/s2", "--hover-idle"},
         {},
         {"(the climb) 14.88 px/s²", "Idle holds still: deceleration's 25.92 px/s² outweighs gravity's 24 px/s²"}},
        {{"--gravity", "20", "--reach", "300px/s", "2s", "up", "--stop", "300px/s", "2s"},
         {"--speed", "300px/s"},
         {"300 px/s up 2 s", "stop 2 s"}},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so no settings file from an earlier one is there when
        // tune writes its own.
        TempDirectory directory;
        std::vector<std::string> args = {"tune"};
        args.insert(args.end(), c.goals.begin(), c.goals.end());
        // With --strict a status of 0 means that every goal was met, so the figures expected from
        // explain can be the goals themselves or values within tolerance of them.
        args.insert(args.end(), {"--settings", directory / "ship.json", "--strict"});
        Ran tuned = Torvane(args);
        ASSERT_EQ(tuned.status, 0) << tuned.out;
        std::vector<std::string> explain = {"explain", directory / "ship.json"};
        explain.insert(explain.end(), c.explainSpeeds.begin(), c.explainSpeeds.end());
        std::string text = Flattened(Torvane(explain).out);
        for (const std::string& figure : c.reported) EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
    }
}

}  // namespace
