// The command line never aborts: every bad scenario, file or argument gets one
// message naming what is wrong, exit status 1 for bad content and 2 for a bad
// command line, and a command that fails writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sim/tests/run_torvane.h"
#include "sim/tests/temp_directory.h"
#include "tools/json/json_input.h"

namespace {

struct Malformed {
    std::string text;
    std::string message;  // the message must contain this
};

// The table is data, shared with the scenario fuzzer's seeds (fuzz/make_seeds.py).
std::vector<Malformed> MalformedScenarios() {
    std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/sim/tests/malformed_scenarios.json");
    Json table = Json::parse(in);
    std::vector<Malformed> cases;
    for (const Json& entry : table)
        cases.push_back({entry.contains("text") ? entry["text"].get<std::string>() : entry["scenario"].dump(), entry["message"]});
    return cases;
}

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

size_t FilesIn(const std::string& directory) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(directory), {}));
}

TEST(MalformedScenario, OneMessageNamingTheFieldExitOneAndNothingWritten) {
    std::vector<Malformed> cases = MalformedScenarios();
    ASSERT_GT(cases.size(), 30u);
    for (const Malformed& bad : cases) {
        SCOPED_TRACE(bad.text);
        TempDirectory directory;
        std::string path = directory.Write("bad.json", bad.text);
        Ran ran = Torvane({"sim", path, "--trace", directory / "trace.csv", "--plot", directory / "plot.svg", "--states",
                           directory / "states"});
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.err.rfind("torvane: " + path + ": ", 0), 0u) << ran.err;
        EXPECT_NE(ran.err.find(bad.message), std::string::npos) << ran.err;
        EXPECT_EQ(Lines(ran.err), 1u) << ran.err;
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(FilesIn(directory / ""), 1u) << "stray files";
    }
}

TEST(MalformedScenario, TheListOfOperationsOffersOnlyNamedOnes) {
    TempDirectory directory;
    Ran ran = Torvane({"sim", directory.Write("bad.json", R"({"operations": [{"frame": 1, "do": "Fly"}]})")});
    EXPECT_NE(ran.err.find("ApplyGravityStrength"), std::string::npos) << ran.err;
    EXPECT_EQ(ran.err.find("Reserved"), std::string::npos) << ran.err;
    // Still callable by name, for hosts that call those slots.
    EXPECT_EQ(Torvane({"sim", directory.Write("ok.json", R"({"frames": 2, "operations": [{"frame": 1, "do": "Reserved13", "args": [4]}]})")}).status, 0);
}

struct BadUse {
    std::vector<std::string> args;
    std::string message;
};

TEST(CommandLine, BadUseExitsTwoWithOneMessage) {
    TempDirectory directory;
    std::string scenario = directory.Write("ok.json", R"({"frames": 3})");
    const BadUse cases[] = {
        {{}, "A subcommand is required"},
        {{"frobnicate"}, "unknown command \"frobnicate\"; expected one of sim, tune, explain, inspect, block, script, replay"},
        {{"sim"}, "scenarios is required"},
        {{"sim", scenario, "--colour"}, "--colour"},
        {{"sim", scenario, "--frames", "0"}, "--frames"},
        {{"sim", scenario, "--frames", "many"}, "--frames"},
        {{"sim", scenario, "--plot", directory / "plot.png"}, "--plot " + (directory / "plot.png") + ": expected a file name ending in .svg (a picture) or .html"},
        {{"sim", scenario, "--trace", directory / "trace.txt"}, "expected a file name ending in .csv or .json"},
        {{"sim", scenario, scenario, "--trace", directory / "t.csv"}, "--trace writes the trace of one scenario"},
        {{"sim", scenario, scenario, "--states", directory / "states"}, "--states writes the saved states of one scenario"},
        {{"block", scenario}, "--output is required"},
    };
    for (const BadUse& bad : cases) {
        Ran ran = Torvane(bad.args);
        SCOPED_TRACE(ran.err);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.err.rfind("torvane: ", 0), 0u);
        EXPECT_NE(ran.err.find(bad.message), std::string::npos);
    }
    EXPECT_EQ(FilesIn(directory / ""), 1u);
}

// The version as the file VERSION writes it, once, for every release.
std::string VersionFile() {
    std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/VERSION");
    std::string version;
    std::getline(in, version);
    return version;
}

TEST(CommandLine, VersionAndHelpSucceed) {
    ASSERT_FALSE(VersionFile().empty());
    Ran version = Torvane({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "torvane " + VersionFile() + "\n");
    Ran help = Torvane({"sim", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--states"), std::string::npos) << help.out;
}

struct WrongFile {
    std::vector<std::string> command;  // the file goes last
    std::string content;
    std::string message;
};

TEST(CommandLine, AFileGivenToTheWrongCommandPointsToTheRightOne) {
    TempDirectory directory;
    const WrongFile cases[] = {
        {{"replay"}, R"({"frames": 10})", "not a host script (it has no \"format\"); a scenario runs with torvane sim"},
        {{"sim"}, R"({"format": "torvane-replay/1", "trace": []})", "a replay result, not a scenario"},
        {{"inspect"}, R"({"thrustPower": 3})", "for settings or a scenario in JSON, try torvane explain"},
        {{"explain"}, std::string(104, '\0'), "a saved state record, not settings; torvane inspect shows what it holds"},
    };
    for (const WrongFile& wrong : cases) {
        std::string path = directory.Write("file", wrong.content);
        std::vector<std::string> args = wrong.command;
        args.push_back(path);
        if (wrong.command[0] == "replay") args.insert(args.end(), {"-o", directory / "out.json"});
        Ran ran = Torvane(args);
        EXPECT_EQ(ran.status, 1) << ran.err;
        EXPECT_NE(ran.err.find(wrong.message), std::string::npos) << ran.err;
    }
}

TEST(CommandLine, FilesThatCannotBeReadAreNamed) {
    TempDirectory directory;
    for (const char* command : {"sim", "explain", "inspect"}) {
        Ran missing = Torvane({command, directory / "nothing.json"});
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.err, "torvane: " + (directory / "nothing.json") + ": no such file\n");
        Ran folder = Torvane({command, directory / ""});
        EXPECT_EQ(folder.status, 1);
        EXPECT_NE(folder.err.find("a directory, not a file"), std::string::npos) << folder.err;
    }
}

TEST(Outputs, AllOrNone) {
    TempDirectory directory;
    std::string scenario = directory.Write("ok.json", R"({"frames": 5, "operations": [{"frame": 2, "do": "save", "file": "a"}]})");
    directory.Write("trace.csv", "old");
    Ran ran = Torvane({"sim", scenario, "--trace", directory / "trace.csv", "--states", directory / "states", "--plot",
                       directory / "missing/plot.svg"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("missing/plot.svg: cannot write there"), std::string::npos) << ran.err;
    EXPECT_EQ(TempDirectory::Read(directory / "trace.csv"), "old");
    EXPECT_FALSE(std::filesystem::exists(directory / "states"));
    EXPECT_EQ(FilesIn(directory / ""), 2u) << "a temporary file was left";
}

TEST(Outputs, SimAlwaysSummarisesAndSaysWhatItWrote) {
    TempDirectory directory;
    std::string scenario = directory.Write("ok.json", R"({"frames": 5, "operations": [{"frame": 3, "do": "save", "file": "a/b"},
        {"frame": 4, "do": "QuerySpeed"}]})");
    Ran ran = Torvane({"sim", scenario, "--trace", directory / "t.json", "--plot", directory / "p.svg", "--states", directory / "s"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out.rfind("frames: 5\n", 0), 0u) << ran.out;
    EXPECT_NE(ran.out.find("answered before frame 4: QuerySpeed() = 0\n"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("wrote " + (directory / "t.json") + ": 5 frames\n"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("wrote " + (directory / "p.svg") + "\n"), std::string::npos) << ran.out;
    // A name from the scenario never becomes a path: its separator is replaced.
    EXPECT_TRUE(std::filesystem::exists(directory / "s/a_b-3.state"));
    EXPECT_NE(ran.out.find("the state saved as \"a/b\" before frame 3"), std::string::npos) << ran.out;
}

TEST(Warnings, SimRunsUnchangedAndSaysWhatReadsSurprisingly) {
    TempDirectory directory;
    std::string odd = directory.Write("odd.json", R"({"frames": 20, "settings": {"thrustPower": -5, "player": 7},
        "operations": [{"frame": 200, "do": "Halt", "args": [0]}]})");
    std::string same = directory.Write("same.json", R"({"frames": 20, "settings": {"thrustPower": 4294967291, "player": 7}})");
    Ran warned = Torvane({"sim", odd, "--trace", directory / "odd.csv"});
    ASSERT_EQ(Torvane({"sim", same, "--trace", directory / "same.csv"}).status, 0);
    ASSERT_EQ(warned.status, 0);
    EXPECT_EQ(TempDirectory::Read(directory / "odd.csv"), TempDirectory::Read(directory / "same.csv"));
    EXPECT_NE(warned.err.find("torvane: warning: " + odd + ": settings.thrustPower: 4294967291 is -5 read as unsigned"),
              std::string::npos)
        << warned.err;
    EXPECT_NE(warned.err.find("settings.player: 7 is outside 0 to 3"), std::string::npos);
    EXPECT_NE(warned.err.find("operations[0]: frame 200 comes after the last frame (20): it never runs"), std::string::npos);
    EXPECT_EQ(Lines(warned.err), 3u) << warned.err;
}

}  // namespace
