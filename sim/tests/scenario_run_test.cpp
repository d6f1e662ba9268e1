// A scenario, lowered and replayed, must move the object exactly as a host that
// drives the instance by hand: same rows, same bits, same host calls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <vector>

#include "contract/host_contract.h"
#include "sim/src/scenario.h"
#include "sim/tests/temp_directory.h"
#include "tools/hostscript/replay.h"
#include "torvane/motion_state.h"
#include "torvane/movement.h"
#include "torvane/settings.h"

using torvane::CallInstanceOperation;
using torvane::HostObject;
using torvane::InstanceStorage;
using torvane::MotionState;
using torvane::MovementInstanceBase;
using torvane::PlaceMovementInstance;
using torvane::ReadMotionState;
using torvane::Settings;
using torvane::StepFrame;

namespace {

// Exercises every kind of step: settings by name, random picks, time scaling per
// frame, two players' inputs, operations, a control command, a bounce, save and load.
constexpr const char* kScenario = R"({
  "frames": 60,
  "settings": {"thrustPower": 45, "rotationSpeed": 35, "deceleration": 7, "gravityStrength": 30,
               "initialSpeed": 12, "initialDirections": [3, 9, 17], "gravityDirections": [20, 24, 28],
               "player": 1, "thrusterButton": "fire1"},
  "start": {"x": 100, "y": 200},
  "host": {"pick": "random", "seed": 77, "bounce": {"x": 150, "y": 90, "first": 4, "second": 5}},
  "timeScaling": [1.0, 1.5, 0.75, 2.0],
  "inputs": [
    {"player": 1, "from": 3, "to": 40, "hold": ["fire1"]},
    {"player": 1, "from": 10, "to": 25, "hold": ["left"]},
    {"player": 0, "from": 1, "hold": ["right", "fire1"]}
  ],
  "operations": [
    {"frame": 12, "do": "ApplyDirection", "args": [5]},
    {"frame": 15, "do": "control", "code": "SetGravityDirection", "value": 8},
    {"frame": 20, "do": "save", "file": "a"},
    {"frame": 30, "do": "BounceBack", "args": [1]},
    {"frame": 35, "do": "load", "file": "a"},
    {"frame": 44, "do": "control", "code": 7},
    {"frame": 50, "do": "QueryThrust"}
  ]
})";

// What the hand-driven run leaves to compare with a ReplayResult. Both runs must fill these in the
// same order: rows by frame, calls as the host received them, and one result per operation.
struct HandRun {
    std::vector<ReplayRow> rows;
    std::vector<HostCall> calls;
    std::vector<int32_t> results;
    std::vector<uint8_t> saved;
};

// The same run, written out as a host would do it.
HandRun DriveByHand(const TempDirectory& directory) {
    StandInHost host;
    host.SetPickPolicy(PickPolicy::Random, 77);
    host.SetBounceAnswer(150, 90);
    Settings settings;
    settings.thrustPower = 45;
    settings.rotationSpeed = 35;
    settings.deceleration = 7;
    settings.gravityStrength = 30;
    settings.initialSpeed = 12;
    settings.initialDirections = 1u << 3 | 1u << 9 | 1u << 17;
    settings.gravityDirections = 1u << 20 | 1u << 24 | 1u << 28;
    settings.player = 1;
    settings.thrusterButton = 1;
    HostObject& object = host.object();
    object.x = 100;
    object.y = 200;
    object.bounceFirst = 4;
    object.bounceSecond = 5;
    InstanceStorage storage;
    MovementInstanceBase& m = PlaceMovementInstance(&storage, settings, &object);
    // The host's calls, by the contract's slots.
    auto call = [&](int32_t slot, std::vector<int32_t> parameters) {
        return CallInstanceOperation(m, slot, &object, parameters.data());
    };
    namespace slot = contract::instance_slot;

    const double coefficients[] = {1.0, 1.5, 0.75, 2.0};
    const std::string file = directory / "hand-save";
    HandRun run;
    for (int32_t frame = 1; frame <= 60; ++frame) {
        host.SetTimeScaling(true, coefficients[std::min(frame, 4) - 1]);
        uint8_t player1 = 0;
        if (frame >= 3 && frame <= 40) player1 |= kInputFire1;
        if (frame >= 10 && frame <= 25) player1 |= kInputLeft;
        host.SetInput(1, player1);
        host.SetInput(0, kInputRight | kInputFire1);
        if (frame == 12) call(slot::ApplyDirection, {5}), run.results.push_back(0);
        if (frame == 15) run.results.push_back(call(slot::ControlEntry, {kControlSetGravityDirection, 8}));
        if (frame == 20 || frame == 35) {
            bool save = frame == 20;
            int fd = open(file.c_str(), save ? (O_WRONLY | O_CREAT | O_TRUNC) : O_RDONLY, 0600);
            run.results.push_back(call(slot::ControlEntry, {save ? kControlSaveState : kControlLoadState, fd}));
            close(fd);
        }
        if (frame == 30) call(slot::BounceBack, {1}), run.results.push_back(0);
        if (frame == 44) run.results.push_back(call(slot::ControlEntry, {kControlRequestThrust, 0}));
        if (frame == 50) run.results.push_back(call(slot::QueryThrust, {}));

        ReplayRow row;
        row.frame = frame;
        StepFrame(m, &object);
        row.X = object.x, row.Y = object.y, row.direction = object.direction, row.speed = object.speed;
        row.code = host.calls()[host.calls().size() - 2].arguments[0];
        MotionState state = ReadMotionState(m);
        row.x = state.x, row.y = state.y, row.vx = state.vx, row.vy = state.vy;
        run.rows.push_back(row);
    }
    run.calls = host.calls();
    std::string saved = TempDirectory::Read(file);
    run.saved.assign(saved.begin(), saved.end());
    return run;
}

// Stricter than ==, which takes 0.0 and -0.0 as equal, and which a NaN fails even against itself.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

TEST(ScenarioRun, MatchesTheInstanceDrivenByHand) {
    TempDirectory directory;
    Scenario scenario = ScenarioFromJson(Json::parse(kScenario), ".");
    ReplayResult replayed = Replay(LowerScenario(scenario));
    HandRun hand = DriveByHand(directory);

    // This stops the test on a difference in length, because the loop below indexes the replayed
    // trace by the hand run's rows.
    ASSERT_EQ(replayed.trace.size(), hand.rows.size());
    for (size_t i = 0; i < hand.rows.size(); ++i) {
        const ReplayRow& got = replayed.trace[i];
        const ReplayRow& want = hand.rows[i];
        SCOPED_TRACE("frame " + std::to_string(want.frame));
        EXPECT_EQ(got.frame, want.frame);
        EXPECT_EQ(got.X, want.X);
        EXPECT_EQ(got.Y, want.Y);
        EXPECT_EQ(got.direction, want.direction);
        EXPECT_EQ(got.speed, want.speed);
        EXPECT_EQ(got.code, want.code);
        EXPECT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y));
        EXPECT_TRUE(SameBits(got.vx, want.vx) && SameBits(got.vy, want.vy));
    }
    // Matching rows alone could hide an extra or reordered call to the host, so the complete call
    // lists are compared too.
    EXPECT_EQ(replayed.calls, hand.calls);
    EXPECT_EQ(replayed.results, hand.results);
    // The save and the load both name "a", so the replay must end with a single file.
    ASSERT_EQ(replayed.files.size(), 1u);
    EXPECT_EQ(replayed.files[0].first, "a");
    EXPECT_EQ(replayed.files[0].second, hand.saved);
    EXPECT_EQ(hand.saved.size(), 104u);
}

// The run must really use what the scenario asks for, or the comparison above
// could pass on two equally wrong runs.
TEST(ScenarioRun, TheComparedRunThrustsTurnsBouncesAndLoads) {
    ReplayResult replayed = Replay(LowerScenario(ScenarioFromJson(Json::parse(kScenario), ".")));
    int thrustFrames = 0;
    for (const ReplayRow& row : replayed.trace) thrustFrames += row.code == 7;
    // Fire1 is held for frames 3 to 40, which is 38 frames, so asking for more than 30 leaves room
    // for a few without thrust.
    EXPECT_GT(thrustFrames, 30);
    // Row i holds frame i + 1, so this compares the directions after frames 10 and 31.
    EXPECT_NE(replayed.trace[9].direction, replayed.trace[30].direction);
    // Frame 30 starts from the bounce answer.
    EXPECT_EQ(replayed.trace[29].xBefore, 150.0);
    EXPECT_EQ(replayed.trace[29].yBefore, 90.0);
    // Frame 35 starts from the state saved before frame 20, i.e. after frame 19.
    EXPECT_EQ(replayed.trace[34].xBefore, replayed.trace[18].x);
    EXPECT_EQ(replayed.trace[34].yBefore, replayed.trace[18].y);
    // In frame order: ApplyDirection 0, the gravity control 0, save 1, BounceBack 0, load 1,
    // control 7 0, and QueryThrust 45, which is the thrustPower of the settings.
    EXPECT_EQ(replayed.results, (std::vector<int32_t>{0, 0, 1, 0, 1, 0, 45}));
}

TEST(ScenarioRun, LoweringEmitsOnlyChangesAndOneStepPerFrame) {
    Scenario scenario = ScenarioFromJson(Json::parse(R"({
        "frames": 5, "timeScaling": 1.5,
        "inputs": [{"from": 2, "to": 3, "hold": ["up"]}],
        "operations": [{"frame": 3, "do": "Halt", "args": [0]}, {"frame": 9, "do": "Resume"}]})"),
                                         ".");
    HostScript script = LowerScenario(scenario);
    std::vector<std::string> kinds;
    for (const ScriptStep& step : script.steps) {
        // The names are indexed by the numeric value of the step's kind, so they must stay in the
        // order of that enum.
        const char* names[] = {"step", "input", "timeScaling", "setObject", "call", "control"};
        kinds.push_back(names[static_cast<int>(step.kind)]);
    }
    // Time scaling once; input on at 2 and off at 4; Halt before frame 3; the
    // operation after the last frame never runs.
    EXPECT_EQ(kinds, (std::vector<std::string>{"timeScaling", "step", "input", "step", "call", "step", "input", "step",
                                               "step"}));
    // Index 2 is the input change before frame 2, after the time scaling and the first step; index
    // 6 is the release before frame 4, which must clear the whole mask.
    EXPECT_EQ(script.steps[2].bits, kInputUp);
    EXPECT_EQ(script.steps[6].bits, 0);
}

}  // namespace
