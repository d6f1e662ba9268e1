// The command line never aborts: every bad scenario, file or argument gets one
// message naming what is wrong, exit status 1 for bad content and 2 for a bad
// command line, and a command that fails writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "sim/tests/run_torvane.h"
#include "sim/tests/temp_directory.h"
#include "sim/tests/well_formed_xml.h"
#include "tools/json/json_input.h"

namespace {

// text goes into the file as it stands, so a case can be something that does not even parse as
// JSON. message is a fragment, so the table need not repeat the path and prefix, which the test
// checks on its own.
struct Malformed {
    std::string text;
    std::string message;  // the message must contain this
};

// The table is data, shared with the scenario fuzzer's seeds (fuzz/make_seeds.py).
std::vector<Malformed> MalformedScenarios() {
    std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/sim/tests/malformed_scenarios.json");
    Json table = Json::parse(in);
    std::vector<Malformed> cases;
    // An entry with "text" supplies the raw file; any other must have "scenario", whose value is
    // dumped back to JSON and so is well formed, wrong only in content.
    for (const Json& entry : table)
        cases.push_back({entry.contains("text") ? entry["text"].get<std::string>() : entry["scenario"].dump(), entry["message"]});
    return cases;
}

// Counts line breaks, not lines of text: a message without its closing line break counts as 0, so
// expecting 1 also asks for the break.
size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// Counts the entries directly in the directory, without going into subfolders. A folder counts as
// one entry, so a states folder shows up in the count just as a stray file does.
size_t FilesIn(const std::string& directory) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(directory), {}));
}

TEST(MalformedScenario, OneMessageNamingTheFieldExitOneAndNothingWritten) {
    std::vector<Malformed> cases = MalformedScenarios();
    // Guards the loop below: with an empty or cut-down table it would run few cases or none and
    // still pass.
    ASSERT_GT(cases.size(), 30u);
    for (const Malformed& bad : cases) {
        SCOPED_TRACE(bad.text);
        // A new directory for each case, so the count at the end sees what this run left and
        // nothing from the case before.
        TempDirectory directory;
        std::string path = directory.Write("bad.json", bad.text);
        // A trace, a plot and states are asked for at once, so that one written before the fault
        // was found would show up as a second entry beside bad.json.
        Ran ran = Torvane({"sim", path, "--trace", directory / "trace.csv", "--plot", directory / "plot.svg", "--states",
                           directory / "states"});
        EXPECT_EQ(ran.status, 1);
        // rfind with start position 0 can match only at the beginning, so this is a prefix test:
        // the message has to open with the program's name and the path as given.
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
    // Fly is no operation, so the message has to offer the names that are. One named operation is
    // looked for, and the word Reserved may not occur anywhere in the message.
    EXPECT_NE(ran.err.find("ApplyGravityStrength"), std::string::npos) << ran.err;
    EXPECT_EQ(ran.err.find("Reserved"), std::string::npos) << ran.err;
    // Still callable by name, for hosts that call those slots.
    EXPECT_EQ(Torvane({"sim", directory.Write("ok.json", R"({"frames": 2, "operations": [{"frame": 1, "do": "Reserved13", "args": [4]}]})")}).status, 0);
}

// A wrong command line, with the whole message it gets: what is wrong and the fix.
struct WrongUse {
    std::vector<std::string> args;  // "OK" stands for a scenario that runs, "SETTINGS" for a settings file, "DIR/" for the test's directory
    std::string message;            // after "torvane: "
};

TEST(CommandLine, WrongUseSaysTheFixExitsTwoAndWritesNothing) {
    TempDirectory directory;
    std::string scenario = directory.Write("ok.json", R"({"frames": 3})");
    std::string settings = directory.Write("settings.json", R"({"thrustPower": 30})");
    const WrongUse cases[] = {
        {{}, "no command given; expected one of sim, tune, explain, inspect, block, script, replay, help (torvane help says what each does)"},
        {{"frobnicate"}, "unknown command \"frobnicate\"; expected one of sim, tune, explain, inspect, block, script, replay, help (torvane help says what each does)"},
        {{"simm", "OK"}, "unknown command \"simm\"; did you mean sim?"},
        {{"expalin", "OK"}, "unknown command \"expalin\"; did you mean explain?"},
        {{"Inspect", "OK"}, "unknown command \"Inspect\"; did you mean inspect?"},
        {{"help", "blok"}, "help: unknown command \"blok\"; did you mean block?"},
        {{"-v"}, "unknown option -v; did you mean -V?"},
        {{"--verison"}, "unknown option --verison; did you mean --version?"},
        {{"sim", "OK", "--plt", "DIR/plot.svg"}, "sim: unknown option --plt; did you mean --plot?"},
        {{"sim", "OK", "-plot", "DIR/plot.svg"}, "sim: unknown option -plot; did you mean --plot?"},
        {{"sim", "OK", "--trace=DIR/t.csv", "--fames=3"}, "sim: unknown option --fames; did you mean --frames?"},
        {{"sim", "OK", "--colour"}, "sim: unknown option --colour; torvane help sim lists the options"},
        {{"explain", "OK", "--plot", "DIR/plot.svg"}, "explain: unknown option --plot; it belongs to torvane sim, after the command's name"},
        {{"--plot", "DIR/plot.svg", "sim", "OK"}, "unknown option --plot; it belongs to torvane sim, after the command's name"},
        {{"sim", "OK", "-o", "DIR/out.json"}, "sim: unknown option -o; it belongs to torvane tune, block, script and replay, after the command's name"},
        {{"inspect", "OK", "--output", "DIR/out.json"},
         "inspect: unknown option --output; it belongs to torvane tune, block, script and replay, after the command's name"},
        {{"explain", "OK", "OK", "OK"}, "explain: takes at most 2 files (settings or a scenario in JSON, or a 41-byte settings block; two are set side by side); torvane help explain says what it takes"},
        {{"inspect", "OK", "OK"}, "inspect: unexpected argument \"OK\"; torvane help inspect says what it takes"},
        {{"sim"}, "sim: missing FILE (a scenario in JSON, or settings in JSON or a 41-byte block to fly on the standard test flight; "
                  "several are compared in one plot); torvane help sim shows examples"},
        {{"sim", "OK", "--frames", "abc"}, "sim: --frames: expected a whole number of frames from 1 to 100000, got abc"},
        {{"sim", "OK", "--frames", "0"}, "sim: --frames: expected a whole number of frames from 1 to 100000, got 0"},
        {{"sim", "OK", "--frames", "100001"}, "sim: --frames: expected a whole number of frames from 1 to 100000, got 100001"},
        {{"sim", "OK", "--frames", "2.5"}, "sim: --frames: expected a whole number of frames from 1 to 100000, got 2.5"},
        {{"sim", "OK", "--frames", std::string(5000, '9')},
         "sim: --frames: expected a whole number of frames from 1 to 100000, got " + std::string(40, '9') + "\u2026"},
        {{"sim", "OK", "--frames"}, "sim: --frames: expected N after it (fly N frames instead of the scenario's; 60 make a second)"},
        {{"sim", "OK", "--exact=" + std::string(300, 'x')}, "sim: --exact: a flag, which takes no value; got \"" + std::string(40, 'x') + "\u2026\""},
        {{"sim", "OK", "--trace"}, "sim: --trace: expected FILE after it (write one row per frame to FILE.csv or FILE.json, in the module's own units)"},
        {{"sim", "OK", "--plot", "DIR/plot.png"}, "--plot DIR/plot.png: expected a file name ending in .svg (a picture) or .html (a page that plays the flight)"},
        {{"sim", "OK", "--trace", "DIR/trace.txt"}, "--trace DIR/trace.txt: expected a file name ending in .csv or .json"},
        {{"sim", "OK", "OK", "--trace", "DIR/t.csv"}, "--trace writes the trace of one scenario; give one, or compare them with --plot"},
        {{"sim", "OK", "OK", "--states", "DIR/states"}, "--states writes the saved states of one scenario; give one"},
        {{"block", "SETTINGS"}, "block: missing -o FILE (the block file to write); torvane help block shows examples"},
        {{"block", "SETTINGS", "-o", "-"}, "-o -: a settings block is 41 bytes of binary, not text for the terminal; give a file name, such as -o ship.block"},
        // "-" is standard output only where the file is all a command prints (script, replay).
        {{"tune", "--half-turn", "1s", "-o", "-"}, "-o -: a settings block is 41 bytes of binary, not text for the terminal; give a file name, such as -o ship.block"},
        {{"tune", "--half-turn", "1s", "--settings", "-"},
         "--settings -: standard output holds tune's answer, which ends with the settings file; give a file name, such as --settings ship.settings.json"},
        {{"sim", "OK", "--trace", "-"}, "--trace -: standard output holds sim's summary; give a file name, such as --trace hover.csv"},
        {{"sim", "OK", "--table", "-"}, "--table -: standard output holds sim's summary; give a file name, such as --table hover.csv"},
        {{"sim", "OK", "--plot", "-"}, "--plot -: standard output holds sim's summary; give a file name, such as --plot hover.svg"},
        {{"sim", "OK", "--states", "-"}, "--states -: saved states are binary files in a folder, not text for the terminal; give a folder's name, such as --states states"},
        {{"script", "OK", "-o"}, "script: -o: expected FILE after it (the host script to write; - for standard output)"},
    };
    for (const WrongUse& wrong : cases) {
        std::vector<std::string> args;
        // arg is a copy, so the table keeps its placeholders for the trace printed below. OK and
        // SETTINGS are replaced only as whole arguments, DIR/ only at the start of one or right
        // after --trace=.
        for (std::string arg : wrong.args) {
            if (arg == "OK") arg = scenario;
            if (arg == "SETTINGS") arg = settings;
            if (arg.starts_with("DIR/")) arg = directory / arg.substr(4);
            // The prefix --trace=DIR/ is 12 characters, so substr(12) keeps the name alone:
            // --trace=DIR/t.csv becomes --trace= followed by the directory's path to t.csv.
            // Another option written with = and a DIR/ path would need a line of its own.
            if (arg.starts_with("--trace=DIR/")) arg = "--trace=" + (directory / arg.substr(12));
            args.push_back(arg);
        }
        std::string message = wrong.message;
        // The search starts from the front after each replacement, so the loop ends only if the
        // directory's own path holds no DIR/. The path of the empty name must end in a separator,
        // for the text after DIR/ is joined straight on: DIR/plot.png has to come out as the path
        // the argument got.
        for (size_t at; (at = message.find("DIR/")) != std::string::npos;) message.replace(at, 4, directory / "");
        for (size_t at; (at = message.find("\"OK\"")) != std::string::npos;) message.replace(at, 4, "\"" + scenario + "\"");
        Ran ran = Torvane(args);
        SCOPED_TRACE(::testing::PrintToString(wrong.args));
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.err, "torvane: " + message + "\n");
        EXPECT_EQ(ran.out, "");
    }
    // All cases share one directory, so this single count after the loop covers every one of them:
    // ok.json and settings.json are the two.
    EXPECT_EQ(FilesIn(directory / ""), 2u) << "a wrong command line wrote a file";
    // A - mistaken for a file name would land in the current directory, outside the one counted
    // above. A file of that name already there fails this as well.
    EXPECT_FALSE(std::filesystem::exists("-")) << "a file named - in the current directory";
}

// On Windows too an argument that starts with '/' is a path (the current drive's
// root), never a switch: only '-' starts an option.
TEST(CommandLine, AnArgumentStartingWithASlashIsAPath) {
    TempDirectory directory;
    std::string scenario = directory.Write("ok.json", R"({"frames": 3})");
    // The test means something only while temporary paths are absolute and begin with a slash, so
    // it stops here if they do not.
    ASSERT_EQ(scenario.front(), '/');
    Ran ran = Torvane({"sim", scenario});
    EXPECT_EQ(ran.status, 0) << ran.err;
    // /frames resembles the option --frames. The message has to name it as a missing file, which
    // supposes that no file of that name lies at the root.
    Ran missing = Torvane({"sim", "/frames"});
    EXPECT_EQ(missing.err, "torvane: /frames: no such file\n");
}

// The version as the file VERSION writes it, once, for every release.
std::string VersionFile() {
    std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/VERSION");
    std::string version;
    // getline drops the line break. If the file cannot be opened the string stays empty, and
    // VersionBothWays checks for that before it compares, so it cannot accept a program that
    // prints no version.
    std::getline(in, version);
    return version;
}

TEST(CommandLine, VersionBothWays) {
    ASSERT_FALSE(VersionFile().empty());
    for (const char* flag : {"-V", "--version"}) {
        Ran version = Torvane({flag});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, "torvane " + VersionFile() + "\n");
    }
}

// A name added here must answer to help, -h and --help with the same text, have a Usage line and
// show at least two examples.
const std::vector<std::string> kCommands = {"sim", "explain", "inspect", "block", "script", "replay", "help"};

// The lines of a help text after "Examples:", as arguments.
std::vector<std::vector<std::string>> ExamplesIn(const std::string& help) {
    std::vector<std::vector<std::string>> examples;
    size_t start = help.find("Examples:");
    // A help without the heading gives an empty list rather than a failure; the callers catch that
    // by asking for a minimum number of examples.
    if (start == std::string::npos) return examples;
    std::istringstream lines(help.substr(start));
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  torvane ")) continue;
        // The ten characters dropped are the two blanks, the word torvane and the blank after it,
        // so "  torvane help sim" gives help and sim. The rest is split at white space with no
        // shell quoting: an example with a blank inside quotes would come apart.
        std::istringstream words(line.substr(10));
        examples.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    }
    return examples;
}

TEST(CommandLine, HelpTheSameWhicheverWayItIsAsked) {
    Ran help = Torvane({"help"});
    ASSERT_EQ(help.status, 0);
    EXPECT_EQ(Torvane({"-h"}).out, help.out);
    EXPECT_EQ(Torvane({"--help"}).out, help.out);
    for (const std::string& command : kCommands) {
        SCOPED_TRACE(command);
        Ran about = Torvane({"help", command});
        EXPECT_EQ(about.status, 0);
        EXPECT_NE(about.out.find("Usage: torvane " + command), std::string::npos) << about.out;
        EXPECT_EQ(Torvane({command, "-h"}).out, about.out);
        EXPECT_EQ(Torvane({command, "--help"}).out, about.out);
        EXPECT_GE(ExamplesIn(about.out).size(), 2u) << about.out;
    }
}

TEST(CommandLine, HelpListsTheDevelopersCommandsApart) {
    std::string help = Torvane({"help"}).out;
    size_t authors = help.find("\nCommands:\n"), developers = help.find("\nFor the module's developers:\n");
    ASSERT_NE(authors, std::string::npos) << help;
    ASSERT_NE(developers, std::string::npos) << help;
    auto listed = [&](const std::string& command) { return help.find("\n  " + command + " "); };
    // A command that is not listed gives npos, the greatest size_t: it passes the first comparison
    // and fails the second, so the pair also proves that the command is there.
    for (const char* command : {"sim", "explain", "inspect", "block", "help"}) {
        EXPECT_GT(listed(command), authors) << command;
        EXPECT_LT(listed(command), developers) << command;
    }
    for (const char* command : {"script", "replay"}) EXPECT_GT(listed(command), developers) << command;
}

// Every example that the help shows runs as shown, in a folder holding examples/
// and an author's settings file, in the order that makes the files they read.
TEST(CommandLine, EveryExampleInTheHelpRuns) {
    TempDirectory directory;
    // Without options copy takes the files directly in examples/ and leaves out subfolders, so an
    // example in the help can name only files at that level.
    std::filesystem::copy(std::string(TORVANE_SOURCE_DIR) + "/examples", directory / "examples");
    directory.Write("my-ship.json", R"({"thrustPower": 30, "rotationSpeed": 8})");
    std::filesystem::path before = std::filesystem::current_path();
    // The examples name files relative to the current directory, which belongs to the whole
    // process. From here to the line that restores it the checks are EXPECT: a failing ASSERT
    // would return early and leave the later tests in this folder.
    std::filesystem::current_path(directory / "");
    size_t ran = 0;
    // The empty name stands for torvane help alone, whose examples come last. Moving a command
    // ahead of one whose files it reads would make its examples fail.
    for (const std::string& command : {"block", "sim", "script", "replay", "explain", "inspect", "help", ""}) {
        std::vector<std::string> ask = {"help"};
        if (!command.empty()) ask.push_back(command);
        for (const std::vector<std::string>& example : ExamplesIn(Torvane(ask).out)) {
            Ran result = Torvane(example);
            EXPECT_EQ(result.status, 0) << ::testing::PrintToString(example) << result.err;
            // A settings block is named as the page exports it and the guide writes it.
            for (const std::string& argument : example)
                if (std::filesystem::is_regular_file(argument) && std::filesystem::file_size(argument) == kSettingsBlockSize)
                    EXPECT_TRUE(argument.ends_with(".block")) << argument << " in " << ::testing::PrintToString(example);
            ++ran;
        }
    }
    std::filesystem::current_path(before);
    // The loops above pass with no examples at all, so the total guards against a change in the
    // help's layout that ExamplesIn no longer recognises.
    EXPECT_GE(ran, 15u);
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
        {{"explain"}, std::string(104, '\0'), "a saved state, which holds no settings; torvane inspect shows what it holds"},
    };
    for (const WrongFile& wrong : cases) {
        // One name without an extension serves all the cases, so the command has only the content
        // to tell what kind of file it got. The string carries its own length, so the 104 zero
        // bytes are handed over whole.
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
    // The save matters: a run that saves no state makes no states folder, and then the folder's
    // absence would say nothing about the failed plot.
    std::string scenario = directory.Write("ok.json", R"({"frames": 5, "operations": [{"frame": 2, "do": "save", "file": "a"}]})");
    // Old content makes a replaced trace visible. The trace and the states could both be written;
    // only the plot, in a folder that does not exist, cannot, and that alone has to hold back the
    // rest.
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
    EXPECT_TRUE(WellFormedXml(TempDirectory::Read(directory / "p.svg")));
    // A name from the scenario never becomes a path: its separator is replaced.
    EXPECT_TRUE(std::filesystem::exists(directory / "s/a_b-3.state"));
    EXPECT_NE(ran.out.find("the state saved as \"a/b\" before frame 3"), std::string::npos) << ran.out;
    // A run that saves no state makes no folder for the states; one frame is a frame.
    Ran none = Torvane({"sim", scenario, "--frames", "1", "--states", directory / "none", "--trace", directory / "one.csv", "--table",
                        directory / "table.csv"});
    // The same scenario cut to one frame ends before the save on frame 3 is reached, so there is
    // no state to write although --states is given.
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("--states: the run saved no state\n"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("wrote " + (directory / "one.csv") + ": 1 frame\n"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("wrote " + (directory / "table.csv") + ": 1 frame\n"), std::string::npos) << none.out;
    EXPECT_FALSE(std::filesystem::exists(directory / "none"));
}

// Saves that come to one name, the same file twice in a frame or two names that
// differ only in a replaced character, each keep a file of their own.
TEST(Outputs, SavesOfOneNameAreNumberedNotWrittenOver) {
    TempDirectory directory;
    // Operations run by frame, not in the order listed: a-3 stands last but is saved first, on
    // frame 2. Then b/c takes b_c-3.state, and b:c, which comes to the same name, gets
    // b_c-3-2.state.
    std::string scenario = directory.Write("ok.json", R"({"frames": 5, "operations": [{"frame": 3, "do": "save", "file": "a"},
        {"frame": 3, "do": "save", "file": "a"}, {"frame": 3, "do": "save", "file": "b/c"}, {"frame": 3, "do": "save", "file": "b:c"},
        {"frame": 2, "do": "save", "file": "a-3"}]})");
    Ran ran = Torvane({"sim", scenario, "--states", directory / "s"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    // "a-3" saved first, before frame 2, holds a-3-2.state; the second "a" takes the next.
    for (const char* name : {"a-3-2.state", "a-3.state", "a-3-3.state", "b_c-3.state", "b_c-3-2.state"})
        EXPECT_TRUE(std::filesystem::exists(directory / ("s/" + std::string(name)))) << name << "\n" << ran.out;
}

TEST(Warnings, SimRunsUnchangedAndSaysWhatReadsSurprisingly) {
    TempDirectory directory;
    std::string odd = directory.Write("odd.json", R"({"frames": 20, "settings": {"thrustPower": -5, "player": 7},
        "operations": [{"frame": 200, "do": "Halt", "args": [0]}]})");
    // 4294967291 is 2^32 - 5, the 32-bit pattern of -5. player stays 7 in both files, and the Halt
    // is left out here, so equal traces show that the negative number is flown as this one and
    // that the late Halt changes nothing.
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

namespace {

TEST(Outputs, EveryCommandThatWritesSaysWhatItWroteAndTextMayGoToStandardOutput) {
    TempDirectory directory;
    std::string scenario = directory.Write("ok.json", R"({"frames": 4})");
    std::string settings = directory.Write("settings.json", R"({"thrustPower": 30})");
    Ran block = Torvane({"block", settings, "-o", directory / "ship.bin"});
    EXPECT_EQ(block.out, "wrote " + (directory / "ship.bin") + ": a 41-byte settings block\n");
    // The steps build on each other: replay reads the script written here, and the checks of -o -
    // further down compare with the two files these runs leave.
    Ran script = Torvane({"script", scenario, "-o", directory / "script.json"});
    EXPECT_TRUE(script.out.starts_with("wrote " + (directory / "script.json") + ": a host script of ")) << script.out;
    Ran replay = Torvane({"replay", directory / "script.json", "-o", directory / "result.json"});
    EXPECT_EQ(replay.out, "wrote " + (directory / "result.json") + ": the replay result of 4 frames\n");
    ASSERT_EQ(Torvane({"script", directory.Write("one.json", R"({"frames": 1})"), "-o", directory / "one.script.json"}).status, 0);
    EXPECT_EQ(Torvane({"replay", directory / "one.script.json", "-o", directory / "one.result.json"}).out,
              "wrote " + (directory / "one.result.json") + ": the replay result of 1 frame\n");
    // "-o -": the very text the file holds, and nothing else, on standard output.
    EXPECT_EQ(Torvane({"script", scenario, "-o", "-"}).out, TempDirectory::Read(directory / "script.json"));
    // Replaying the same script a second time has to give the same bytes, so this also requires
    // that a result holds nothing that changes from run to run.
    EXPECT_EQ(Torvane({"replay", directory / "script.json", "-o", "-"}).out, TempDirectory::Read(directory / "result.json"));
    EXPECT_FALSE(std::filesystem::exists(directory / "-"));
}

// The summary speaks to authors: the internal position cut toward zero to
// thousandths, as the host cuts X from it (x 503.9999999 is shown 503.999, not
// 504.000, beside X 503), and every digit with --exact.
TEST(Summary, InternalPositionCutForAuthorsEveryDigitWithExact) {
    const std::string source = TORVANE_SOURCE_DIR;
    // Each case holds the scenario, the position shown by default and the one shown with --exact.
    // The default keeps three decimals even for a whole number, so y 300 is 300.000, while --exact
    // writes plain 300.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"/examples/climb-thrust-20.json", "X 100, Y 300 (internal x 100.000, y 300.000)",
         "X 100, Y 300 (internal x 100.00000000004505, y 300)"},
        {"/emu/scenarios/direction-out-of-range.json", "X 503, Y 344 (internal x 503.999, y 344.400)",
         "X 503, Y 344 (internal x 503.999999999777, y 344.4000305352602)"},
    };
    for (const auto& [scenario, rounded, exact] : cases) {
        EXPECT_NE(Torvane({"sim", source + scenario}).out.find("final position: " + rounded + "\n"), std::string::npos) << scenario;
        EXPECT_NE(Torvane({"sim", source + scenario, "--exact"}).out.find("final position: " + exact + "\n"), std::string::npos)
            << scenario;
    }
}

}  // namespace

namespace {

// The program itself, as a terminal shows it: the warnings come first, found
// before the run, then the summary.
TEST(Warnings, ATerminalShowsThemBeforeTheSummary) {
    TempDirectory directory;
    std::string odd = directory.Write("odd.json", R"({"frames": 2, "settings": {"player": 7}})");
    // The single quotes keep the shell from splitting paths at blanks; a path with a single quote
    // in it would break the command. 2>&1 puts both streams into one pipe, so the text read back
    // holds them in the order they arrived.
    std::string command = std::string("'") + TORVANE_PROGRAM + "' sim '" + odd + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string shown;
    char buffer[4096];
    // fread adds no terminating zero, so got gives the length to append; it is 0 at the end of the
    // output, which ends the loop.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) shown.append(buffer, got);
    // pclose waits for the program and returns its wait status, 0 only for a normal exit with
    // status 0: a warning does not make the run fail.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_TRUE(shown.starts_with("torvane: warning: " + odd + ": settings.player: 7 is outside 0 to 3")) << shown;
    EXPECT_NE(shown.find("\nframes: 2\n"), std::string::npos) << shown;
}

}  // namespace
