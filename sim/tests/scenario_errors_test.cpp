// A bad scenario gets one message that names the field and what was expected,
// and the command writes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "sim/src/commands.h"
#include "sim/tests/temp_directory.h"

namespace {

// One malformed scenario and the part of the complaint that matters.
struct BadScenario {
    const char* text;
    const char* message;  // the message must contain this
};

// Messages are matched as substrings, so an entry may stop early, for example after the first
// names of a long list. Bounds can depend on other fields: with "from" at 10, the allowed range
// for "to" starts at 10, so 5 is refused.
const BadScenario kBadScenarios[] = {
    {R"({"frames": 10,)", "not valid JSON"},
    {R"([1, 2])", "expected an object"},
    {R"({"frame": 10})", "frame: unknown field; expected one of title, frames"},
    {R"({"frames": 0})", "frames: expected an integer from 1 to 100000, got 0"},
    {R"({"frames": 2.5})", "frames: expected an integer from 1 to 100000, got 2.5"},
    {R"({"frames": 1e300})", "frames: expected an integer from 1 to 100000, got 1e+300"},
    {R"({"settings": {"thrustPower": "fast"}})", "settings.thrustPower: expected an integer from -2147483648 to 4294967295, got \"fast\""},
    {R"({"settings": {"thrustpower": 3}})", "settings.thrustpower: unknown field; expected one of thrustPower"},
    {R"({"settings": {"gravityDirections": [24, 32]}})", "settings.gravityDirections[1]: expected an integer from 0 to 31, got 32"},
    {R"({"settings": {"thrusterButton": "fire3"}})", "settings.thrusterButton: expected \"up\", \"fire1\", \"fire2\" or a number"},
    {R"({"settings": 5})", "settings: expected an object of named settings or the path of a settings block"},
    {R"({"settings": "missing.bin"})", "settings: cannot read the settings block file"},
    {R"({"start": {"x": 4294967296}})", "start.x: expected an integer from -2147483648 to 2147483647"},
    {R"({"host": {"pick": "middle"}})", "host.pick: expected \"lowest\", \"highest\" or \"random\", got \"middle\""},
    {R"({"timeScaling": "on"})", "timeScaling: expected \"off\", a coefficient such as 1.5, or a list of coefficients"},
    {R"({"timeScaling": [1, "x"]})", "timeScaling[1]: expected a number"},
    {R"({"inputs": [{"hold": ["jump"]}]})", "inputs[0].hold[0]: expected one of up, down, left, right, fire1, fire2, got \"jump\""},
    {R"({"inputs": [{"player": 4, "hold": ["up"]}]})", "inputs[0].player: expected an integer from 0 to 3, got 4"},
    {R"({"inputs": [{"from": 10, "to": 5, "hold": ["up"]}]})", "inputs[0].to: expected an integer from 10 to 100000, got 5"},
    {R"({"inputs": [{"from": 1}]})", "inputs[0].hold: missing; expected a list of buttons"},
    {R"({"operations": [{"frame": 3, "do": "Fly"}]})", "operations[0].do: expected control, save, load, setObject or one of PlaceAt"},
    {R"({"operations": [{"do": "Resume"}]})", "operations[0].frame: missing; expected the frame it comes before"},
    {R"({"operations": [{"frame": 3, "do": "PlaceAt", "args": [1]}]})", "operations[0].args: expected 2 integers (x, y) for PlaceAt, got a list"},
    {R"({"operations": [{"frame": 3, "do": "control", "code": "Jump"}]})", "operations[0].code: expected a control code number or one of SetThrust"},
    {R"({"operations": [{"frame": 3, "do": "control", "code": "SaveState"}]})", "operations[0].file: missing; expected the name of the file"},
    {R"({"operations": [{"frame": 3, "do": "ControlEntry", "args": [4113, 1]}]})", "operations[0].args[0]: expected a code other than save and load"},
    {R"({"operations": [{"frame": 3, "do": "setObject", "field": "colour", "value": 1}]})", "operations[0].field: expected one of x, y, player, direction, speed"},
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as
// BadScenario. Failures then show the JSON text instead of the raw bytes of the struct.
void PrintTo(const BadScenario& bad, std::ostream* out) { *out << bad.text; }

// Holds no state of its own; it only ties the test body to the table's element type.
class BadScenarioTest : public testing::TestWithParam<BadScenario> {};

TEST_P(BadScenarioTest, NamesTheFieldAndWritesNothing) {
    TempDirectory directory;
    std::string path = directory.Write("bad.json", GetParam().text);
    // Both outputs are requested, so that the absence of each file afterwards means something.
    SimOptions options{path, directory / "trace.csv", directory / "plot.svg", std::nullopt};
    // Caught by hand because EXPECT_THROW would not give access to the message. An exception of
    // another type escapes and fails the test as well.
    try {
        RunSimCommand(options);
        ADD_FAILURE() << "accepted: " << GetParam().text;
    } catch (const InputError& error) {
        std::string message = error.what();
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to begin with the scenario's path.
        EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(directory / "trace.csv"));
    EXPECT_FALSE(std::filesystem::exists(directory / "plot.svg"));
    // Only bad.json may remain. Counting the entries also catches leftovers under names the two
    // checks above do not know, such as a temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory / ""), {}), 1) << "stray files";
}

// Turns each table entry into a test of its own, so one failing message does not hide the others.
INSTANTIATE_TEST_SUITE_P(Messages, BadScenarioTest, testing::ValuesIn(kBadScenarios));

TEST(ScenarioOutputs, AWrongOutputNameIsRefusedBeforeAnythingIsWritten) {
    TempDirectory directory;
    std::string path = directory.Write("good.json", R"({"frames": 5})");
    // The trace name is acceptable here and only the plot's ending is wrong. The check at the end
    // then shows that the trace was not written before the plot name was refused.
    EXPECT_THROW(RunSimCommand({path, directory / "trace.csv", directory / "plot.png", std::nullopt}), InputError);
    EXPECT_THROW(RunSimCommand({path, directory / "trace.txt", "", std::nullopt}), InputError);
    EXPECT_FALSE(std::filesystem::exists(directory / "trace.csv"));
}

TEST(ScenarioOutputs, AnUnwritablePlaceIsNamedAndLeavesNoTemporaryFile) {
    TempDirectory directory;
    std::string path = directory.Write("good.json", R"({"frames": 5})");
    try {
        // The scenario itself is valid, so the error can come only from the output path, whose
        // parent directory does not exist.
        RunSimCommand({path, directory / "no-such-directory/trace.csv", "", std::nullopt});
        ADD_FAILURE() << "wrote into a missing directory";
    } catch (const InputError& error) {
        // The message must contain the path as requested, so the user can see which output failed.
        EXPECT_NE(std::string(error.what()).find("no-such-directory/trace.csv"), std::string::npos);
    }
}

TEST(ScenarioOutputs, FramesFromTheCommandLineWin) {
    TempDirectory directory;
    std::string path = directory.Write("good.json", R"({"frames": 5})");
    // The last option asks for 12 frames while the scenario says 5.
    RunSimCommand({path, directory / "trace.json", "", 12});
    Json trace = Json::parse(TempDirectory::Read(directory / "trace.json"));
    // The trace holds one entry per frame, so its length tells which of the two numbers was used.
    EXPECT_EQ(trace["trace"].size(), 12u);
}

TEST(ScenarioSettings, ABlockFileIsReadRelativeToTheScenario) {
    TempDirectory directory;
    // The size is given explicitly because the block consists mostly of zero bytes, which a plain
    // C string could not carry. Byte 0 stays zero, the version the loader expects.
    std::string block(41, '\0');
    block[1] = 99;  // thrustPower
    directory.Write("ship.bin", block);
    // The block is named without a directory, so it is found only if the loader looks beside the
    // scenario rather than in the working directory.
    std::string path = directory.Write("good.json", R"({"frames": 1, "settings": "ship.bin"})");
    Scenario scenario = LoadScenario(path);
    // The explicit length matters here too: without it the string would end at the first byte,
    // which is zero, and the comparison would fail.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(scenario.settingsBlock), 41), block);

    // One byte short of the 41 required, with a valid version byte, so the length alone is at
    // fault.
    directory.Write("short.bin", std::string(40, '\0'));
    std::string shortPath = directory.Write("short.json", R"({"settings": "short.bin"})");
    try {
        LoadScenario(shortPath);
        ADD_FAILURE() << "a 40-byte block was accepted";
    } catch (const InputError& error) {
        // The message has to state both the expected and the actual size, which sets it apart from
        // the complaint about a file that cannot be read.
        EXPECT_NE(std::string(error.what()).find("is not a settings block (expected 41 bytes with version byte 0, got 40 bytes)"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
