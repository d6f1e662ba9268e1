// The files a scenario names, beside it: a settings block instead of named
// settings, and a saved state that `load` takes by path; and the saved states
// that `sim --states` writes for it.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>

#include "sim/src/commands.h"
#include "sim/tests/run_torvane.h"
#include "sim/tests/temp_directory.h"
#include "tools/hostscript/replay.h"

namespace {

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

TEST(ScenarioFiles, ASettingsBlockIsReadRelativeToTheScenario) {
    TempDirectory directory;
    std::string block(41, '\0');
    block[1] = 99;  // thrustPower
    directory.Write("ship.bin", block);
    Scenario scenario = LoadScenario(directory.Write("good.json", R"({"frames": 1, "settings": "ship.bin"})"));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(scenario.settingsBlock), 41), block);

    for (const auto& [size, got] : {std::pair<size_t, const char*>{40, "got 40 bytes)"}, {1, "got 1 byte)"}}) {
        directory.Write("short.bin", std::string(size, '\0'));
        try {
            LoadScenario(directory.Write("short.json", R"({"settings": "short.bin"})"));
            ADD_FAILURE() << "a block of " << size << " bytes was accepted";
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("is not a settings block (expected 41 bytes with version byte 0, ") + got),
                      std::string::npos)
                << error.what();
        }
    }
}

TEST(ScenarioFiles, FramesFromTheCommandLineWin) {
    TempDirectory directory;
    ASSERT_EQ(Torvane({"sim", directory.Write("good.json", R"({"frames": 5})"), "--frames", "12", "--trace", directory / "t.json"}).status, 0);
    EXPECT_EQ(Json::parse(TempDirectory::Read(directory / "t.json"))["trace"].size(), 12u);
}

// A state written by --states, loaded by path in another scenario, carries the
// flight on exactly where it was saved.
TEST(ScenarioFiles, ASavedStateLoadsByPathAndTheFlightGoesOn) {
    TempDirectory directory;
    std::string first = directory.Write("first.json", R"({"frames": 100, "start": {"x": 10, "y": 20},
        "settings": {"initialSpeed": 70, "initialDirections": [3], "deceleration": 9},
        "operations": [{"frame": 60, "do": "save", "file": "checkpoint"}]})");
    Ran saved = Torvane({"sim", first, "--trace", directory / "first.json.trace.json", "--states", directory / "states"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_EQ(TempDirectory::Read(directory / "states/checkpoint-60.state").size(), 104u);
    // inspect reads it back by the record's field names.
    Ran inspected = Torvane({"inspect", directory / "states/checkpoint-60.state"});
    ASSERT_EQ(inspected.status, 0) << inspected.err;
    EXPECT_TRUE(Json::parse(inspected.out).contains("rotationAccumulator"));

    std::string second = directory.Write("second.json", R"({"frames": 41, "start": {"x": 10, "y": 20},
        "settings": {"initialSpeed": 70, "initialDirections": [3], "deceleration": 9},
        "operations": [{"frame": 1, "do": "load", "path": "states/checkpoint-60.state"}]})");
    Scenario scenario = LoadScenario(second);
    ReplayResult loaded = Replay(LowerScenario(scenario));
    Scenario original = LoadScenario(first);
    ReplayResult whole = Replay(LowerScenario(original));
    for (size_t frame = 0; frame < 41; ++frame) {
        const ReplayRow& a = loaded.trace[frame];
        const ReplayRow& b = whole.trace[59 + frame];
        EXPECT_TRUE(SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.vx, b.vx) && SameBits(a.vy, b.vy)) << "frame " << frame + 1;
    }
    // The host script carries the file, so every executor loads the same bytes.
    OrderedJson script = HostScriptToJson(LowerScenario(scenario));
    EXPECT_EQ(script["files"]["path:states/checkpoint-60.state"].get<std::string>().size(), 208u);
}

TEST(ScenarioFiles, AStateFileOfTheWrongSizeIsRefused) {
    TempDirectory directory;
    for (const auto& [size, is] : {std::pair<size_t, const char*>{100, "is 100 bytes"}, {1, "is 1 byte"}}) {
        directory.Write("short.state", std::string(size, '\0'));
        Ran ran = Torvane({"sim", directory.Write("s.json", R"({"operations": [{"frame": 1, "do": "load", "path": "short.state"}]})")});
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.err.find(std::string("operations[0].path: short.state ") + is + "; a saved state is 104"), std::string::npos) << ran.err;
    }
}

}  // namespace
