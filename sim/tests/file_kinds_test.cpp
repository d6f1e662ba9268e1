// Every command takes every kind of file it can use, told apart by content, not
// by name, and says which kind it got; a file of no kind is named as such, with
// what it looks like.
#include <gtest/gtest.h>

#include <fstream>

#include "sim/tests/run_torvane.h"
#include "sim/tests/temp_directory.h"
#include "tools/json/json_input.h"

namespace {

// One of each kind, all with thrust 30 (but the goals), under names that say
// nothing of their kind.
struct Files {
    TempDirectory directory;
    std::string settings, scenario, goals, block, state, script, result;
    Files() {
        settings = directory.Write("a", R"({"thrustPower": 30})");
        scenario = directory.Write("b", R"({"frames": 5, "settings": {"thrustPower": 30},
            "operations": [{"frame": 3, "do": "save", "file": "s"}]})");
        goals = directory.Write("g", R"({"halfTurn": "1s", "climb": "15px/s2"})");
        block = directory / "c";
        EXPECT_EQ(Torvane({"block", settings, "-o", block}).status, 0);
        EXPECT_EQ(Torvane({"sim", scenario, "--states", directory / "states"}).status, 0);
        state = directory / "d";
        std::filesystem::rename(directory / "states/s-3.state", state);
        script = directory / "e";
        EXPECT_EQ(Torvane({"script", scenario, "-o", script}).status, 0);
        result = directory / "f";
        EXPECT_EQ(Torvane({"replay", script, "-o", result}).status, 0);
    }
};

TEST(FileKinds, SimFliesSettingsAndBlocksOnTheStandardTestFlight) {
    Files files;
    const std::string flight = "examples/standard/test-flight.json";
    for (const auto& [path, kind] : {std::pair{files.settings, "settings"}, std::pair{files.block, "a settings block"}}) {
        Ran ran = Torvane({"sim", path, "--trace", files.directory / "trace.csv"});
        ASSERT_EQ(ran.status, 0) << ran.err;
        EXPECT_TRUE(ran.out.starts_with(path + ": " + kind + ", flown on the standard test flight (" + flight + ")\nframes: 240\n"))
            << ran.out;
        // The flight is the documented one, with these settings.
        std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/" + flight);
        Json documented = Json::parse(in);
        documented["settings"] = {{"thrustPower", 30}};
        std::string scenario = files.directory.Write("documented.json", documented.dump());
        ASSERT_EQ(Torvane({"sim", scenario, "--trace", files.directory / "documented.csv"}).status, 0);
        EXPECT_EQ(TempDirectory::Read(files.directory / "trace.csv"), TempDirectory::Read(files.directory / "documented.csv"));
    }
    Ran scenario = Torvane({"sim", files.scenario});
    EXPECT_TRUE(scenario.out.starts_with("frames: 5\n")) << scenario.out;
}

TEST(FileKinds, ExplainInspectAndBlockTakeEveryKindThatHoldsSettings) {
    Files files;
    const std::pair<std::string, std::string> kinds[] = {
        {files.settings, "settings"}, {files.scenario, "a scenario"}, {files.block, "a settings block"}};
    std::string inspected;
    for (const auto& [path, kind] : kinds) {
        SCOPED_TRACE(kind);
        Ran explain = Torvane({"explain", path});
        EXPECT_TRUE(explain.out.starts_with(path + " (" + kind + "): at 60 frames a second")) << explain.out << explain.err;
        EXPECT_NE(explain.out.find("thrustPower 30"), std::string::npos);
        Ran inspect = Torvane({"inspect", path});
        ASSERT_EQ(inspect.status, 0) << inspect.err;
        EXPECT_EQ(Json::parse(inspect.out)["thrustPower"], 30);
        if (!inspected.empty()) EXPECT_EQ(inspect.out, inspected);
        inspected = inspect.out;
        Ran block = Torvane({"block", path, "-o", files.directory / "out.bin"});
        std::string from = kind == "settings" ? "" : ", from the settings of " + kind;
        EXPECT_EQ(block.out, "wrote " + (files.directory / "out.bin") + ": a 41-byte settings block" + from + "\n");
        EXPECT_EQ(TempDirectory::Read(files.directory / "out.bin"), TempDirectory::Read(files.block));
    }
    EXPECT_NE(Json::parse(Torvane({"inspect", files.state}).out).count("vx"), 0u);
}

struct Refused {
    std::string content;  // the file, or "GOALS", "STATE", "SCRIPT" or "RESULT" for one of Files
    std::string message;  // after "torvane: PATH: "
};

// What each command says of a file it cannot use, whatever the command: exit
// status 1 and one line naming the file, its kind or what it looks like.
TEST(FileKinds, AFileOfNoKindItCanUseIsNamedForWhatItIs) {
    Files files;
    const std::string none = "is not a settings file, scenario, goals file, settings block or saved state: ";
    const Refused cases[] = {
        {"", none + "it is empty"},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), none + "binary, 16 bytes (a settings block has 41, a saved state 104)"},
        {"thrustPower = 30\n", none + "text of 17 bytes that is not JSON"},
        {"x", none + "text of 1 byte that is not JSON"},
        {"\x01", none + "binary, 1 byte (a settings block has 41, a saved state 104)"},
        {"[1, 2]", none + "JSON of another shape: [1,2], not an object {...}"},
        {R"({"colour": "red", "size": 3})", none + "JSON of another shape: an object with the fields colour, size; settings are "
                                                 "named like thrustPower, a scenario has fields like frames and inputs, goals like halfTurn and climb"},
        {"\x07" + std::string(40, '\0'), "41 bytes, the size of a settings block, but its version byte is 7; the movement reads only version 0"},
        // Text of a block's size is a note, as text of a state's size is.
        {"a note of forty-one bytes, plain text..\n\n", none + "text of 41 bytes that is not JSON"},
        {"{\n  \"thrustPower\": 30\n  \"deceleration\": 2\n}",
         "line 3, column 16: not valid JSON: syntax error while parsing object - unexpected string literal; expected '}' (a comma "
         "missing before it?)"},
        {"GOALS", "a goals file; torvane tune reads it and answers with settings"},
        {"STATE", "a saved state, which holds no settings; torvane inspect shows what it holds"},
        {"SCRIPT", "a host script, not a scenario; run it with torvane replay SCRIPT.json -o RESULT.json"},
        {"RESULT", "a replay result, not a scenario"},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.message);
        std::string path = refused.content == "GOALS"    ? files.goals
                           : refused.content == "STATE"  ? files.state
                           : refused.content == "SCRIPT" ? files.script
                           : refused.content == "RESULT" ? files.result
                                                         : files.directory.Write("x", refused.content);
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"sim", path}, {"explain", path}, {"block", path, "-o", files.directory / "out.bin"},
              {"inspect", path}, {"script", path, "-o", "-"}}) {
            if (command[0] == "inspect" && refused.content == "STATE") continue;  // inspect shows a state
            Ran ran = Torvane(command);
            EXPECT_EQ(ran.status, 1) << command[0];
            EXPECT_EQ(ran.err, "torvane: " + path + ": " + refused.message + "\n") << command[0];
        }
    }
    // replay, which reads host scripts alone, names a goals file too.
    EXPECT_EQ(Torvane({"replay", files.goals, "-o", "-"}).err,
              "torvane: " + files.goals + ": a goals file; torvane tune reads it and answers with settings\n");
}

// A goals file is told from settings by its names: a name only goals have
// decides, as does a value settings cannot take in a name both have
// (deceleration, initialSpeed, player, thrusterButton); a number there is read
// as the setting it also is. Misspelt names count for the kind they are closest to.
TEST(FileKinds, AGoalsFileIsToldFromSettingsByItsNamesAndValues) {
    TempDirectory directory;
    const std::string goals = "a goals file; torvane tune reads it and answers with settings";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"halfTurn": "1s"})", goals},
        {R"({"$schema": "goals.schema.json", "prefer": ["climb"]})", goals},
        {R"({"deceleration": "14.4px/s2", "player": 1})", goals},
        {R"({"initialSpeed": "120px/s"})", goals},
        {R"({"thrustPower": 30, "climb": "15px/s2"})", goals},
        {R"({"halfTrun": "1s"})", goals},
        {R"({"deceleration": 5, "player": 1})", "(settings)"},
        {R"({"thrusterButton": "fire1"})", "(settings)"},
        {R"({"player": "two"})", "player: expected an integer"},
        {R"({"initialSped": 5})", "initialSped: unknown field; did you mean initialSpeed?"},
        {R"({"frames": 10, "climb": "15px/s2"})", "climb: unknown field"},
    };
    for (const auto& [text, answer] : cases) {
        SCOPED_TRACE(text);
        std::string path = directory.Write("x", text);
        Ran ran = Torvane({"explain", path});
        EXPECT_NE((ran.out + ran.err).find(answer), std::string::npos) << ran.out << ran.err;
    }
    // tune reads them as goals: the misspelt name gets the goals' "did you mean".
    Ran misspelt = Torvane({"tune", directory.Write("y", R"({"halfTrun": "1s"})")});
    EXPECT_NE(misspelt.err.find("halfTrun: unknown field; did you mean halfTurn?"), std::string::npos) << misspelt.err;
}

// Settings and scenarios are told apart by their fields, so a misspelt file gets
// the answer of the kind it was meant to be from every command alike.
TEST(FileKinds, AMisspeltFileIsReadAsTheKindItsNamesAreClosestTo) {
    TempDirectory directory;
    const std::pair<std::string, std::string> cases[] = {
        {R"({"thrustPowr": 30})", "thrustPowr: unknown field"},
        {R"({"frmes": 30})", "frmes: unknown field"},
        {R"({"$schema": "settings.schema.json", "thrustPowr": 30})", "thrustPowr: unknown field; did you mean thrustPower?"},
    };
    for (const auto& [text, message] : cases) {
        std::string path = directory.Write("x", text);
        std::string answer;
        for (const char* command : {"sim", "explain", "inspect"}) {
            Ran ran = Torvane({command, path});
            EXPECT_EQ(ran.status, 1);
            EXPECT_TRUE(ran.err.starts_with("torvane: " + path + ": " + message)) << ran.err;
            if (!answer.empty()) EXPECT_EQ(ran.err, answer) << command;
            answer = ran.err;
        }
    }
}

}  // namespace
