// Every figure `torvane explain` prints is held against a simulated run of the
// case it describes: the turn, thrust, gravity, deceleration, climb, the time to
// the cap and the coasting distance. And the values that read surprisingly are named.
#include <gtest/gtest.h>

#include <cmath>

#include "contract/host_contract.h"
#include "formats/author_units.h"
#include "sim/src/commands.h"
#include "sim/src/explain.h"
#include "sim/src/figures.h"
#include "sim/src/settings_fields.h"
#include "sim/tests/run_torvane.h"
#include "sim/tests/temp_directory.h"
#include "tools/hostscript/replay.h"

using torvane::EncodeSettingsBlock;
using torvane::Settings;

namespace {

Settings SettingsOf(const Json& fields) { return SettingsFromJson(fields, ""); }

// Runs the settings with `extra` scenario fields (frames, inputs, ...).
ReplayResult Simulate(const Json& settings, Json scenario) {
    // The scenario arrives by value, so the settings are written into a copy and the caller's
    // object stays as it was. A `settings` field already in the scenario would be replaced.
    scenario["settings"] = settings;
    return Replay(LowerScenario(ScenarioFromJson(scenario, ".")));
}

// The gravity direction is not taken from the JSON. The settings are encoded to a block, and
// StartOf reads that block and yields the direction DeriveFigures needs. No pick policy or seed is
// passed here, unlike in TheStartIsWhatTheHostPicks.
DerivedFigures FiguresOf(const Json& settings) {
    Settings loaded = SettingsOf(settings);
    uint8_t block[kSettingsBlockSize];
    EncodeSettingsBlock(loaded, block);
    return DeriveFigures(loaded, StartOf(block).gravityDirection);
}

// This is the length of the internal velocity, which keeps growing past the cap. `row.speed` is
// the host's own value and stops at kSpeedCap, so the two must not be swapped in these tests.
double Speed(const ReplayRow& row) { return std::hypot(row.vx, row.vy); }

// The text with its line wrapping undone, so a phrase can be found across a break.
std::string Unwrapped(const std::string& text) {
    std::string flat;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') {
            flat += text[i];
            continue;
        }
        // A break and the indentation after it shrink to one space: "off;\n    it stays" becomes
        // "off; it stays". A space standing before the break would be kept as well, giving two.
        flat += ' ';
        while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    }
    return flat;
}

// The frame (from 1) on which the held arrow's steps reach `steps`, counting the
// direction's change frame by frame.
int64_t FrameOfStep(const ReplayResult& run, int64_t steps, int32_t startDirection) {
    int64_t total = 0;
    int32_t before = startDirection;
    for (const ReplayRow& row : run.trace) {
        // The double modulo keeps the change in 0 to kDirections - 1 where the direction wraps.
        // With 32 directions, going from 31 to 0 gives -31, then 1. A step the other way would
        // count as 31, and a full turn within one frame as 0, so this suits slow turns in the
        // rising direction.
        total += ((row.direction - before) % kDirections + kDirections) % kDirections;
        before = row.direction;
        if (total >= steps) return row.frame;
    }
    // Rows count frames from 1, so -1 cannot be mistaken for a frame. The step-counting loop in
    // TurningMatchesAHeldArrow ends on it.
    return -1;
}

TEST(ExplainFigures, TurningMatchesAHeldArrow) {
    // The rates cover whole and fractional frames per step: 8 gives 100 / 8 = 12.5 frames a step,
    // while 250 gives 0.4, several steps in one frame.
    for (int32_t rotation : {7, 8, 10, 33, 250}) {
        SCOPED_TRACE(rotation);
        Json settings = {{"rotationSpeed", rotation}, {"gravityStrength", 0}};
        DerivedFigures f = FiguresOf(settings);
        ReplayResult run = Simulate(settings, {{"frames", 600}, {"inputs", {{{"hold", {"left"}}}}}});
        // The 8 is the direction the ship starts in when the settings name none. If that default
        // changed, the first difference counted would be wrong in each turning check here.
        EXPECT_EQ(FrameOfStep(run, 1, 8), *f.firstStepFrame);
        EXPECT_EQ(FrameOfStep(run, kDirections / 2, 8), *f.halfTurnFrame);
        EXPECT_DOUBLE_EQ(*f.framesPerStep, 100.0 / rotation);
        // Over ten seconds the average rate holds to within a step.
        int64_t steps = 0;
        // The loop leaves `steps` at the largest count the run reached. The fastest rate makes
        // about 600 * 2.5 = 1500 steps, far below the 100000 that bounds the loop.
        for (int64_t n = 1; FrameOfStep(run, n, 8) != -1 && n < 100000; ++n) steps = n;
        // The run can be up to one step short of the average. One step is 11.25 degrees, so over
        // ten seconds the allowance is 1.125 degrees a second.
        EXPECT_NEAR(units::DegreesOfDirection(static_cast<double>(steps)) / units::SecondsOfFrames(600), f.degreesPerSecond, units::DegreesOfDirection(1) / 10);
    }
    // A negative rotation speed pays its first frame's steps all at once.
    Json spinning = {{"rotationSpeed", -1}, {"gravityStrength", 0}};
    ReplayResult run = Simulate(spinning, {{"frames", 1}, {"inputs", {{{"hold", {"left"}}}}}});
    // The direction cannot show whole turns, so both sides are compared modulo kDirections. Adding
    // kDirections first keeps the left side from going negative.
    EXPECT_EQ((run.trace[0].direction - 8 + kDirections) % kDirections, FiguresOf(spinning).negativeFirstFrameSteps % kDirections);
    // A ship that never turns has no half turn, so the figure is empty instead of holding a
    // number.
    EXPECT_FALSE(FiguresOf({{"rotationSpeed", 0}}).halfTurnFrame);
}

TEST(ExplainFigures, ThrustGravityAndDecelerationOverOneSecond) {
    const int frames = kFramesPerSecond;
    for (int64_t amount : {1, 20, 77, 250}) {
        SCOPED_TRACE(amount);
        // Thrust alone, from rest: the speed after one second is the acceleration.
        Json thrust = {{"thrustPower", amount}, {"gravityStrength", 0}, {"initialDirections", {0}}};
        ReplayResult run = Simulate(thrust, {{"frames", frames}, {"inputs", {{{"hold", {"up"}}}}}});
        // The run is held against two separate sources, the unit conversion here and the per-frame
        // figure below, so an error shared by those two still shows. The tolerance grows with the
        // amount because rounding does too.
        EXPECT_NEAR(units::PxPerSecondOfSpeed(Speed(run.trace.back())), units::PxPerSecond2OfPower(static_cast<double>(amount)), 1e-9 * amount);
        EXPECT_NEAR(Speed(run.trace.back()), frames * FiguresOf(thrust).thrustPerFrame, 1e-9 * amount);
        // Gravity alone, likewise.
        Json gravity = {{"thrustPower", 0}, {"gravityStrength", amount}};
        run = Simulate(gravity, {{"frames", frames}});
        EXPECT_NEAR(units::PxPerSecondOfSpeed(Speed(run.trace.back())), units::PxPerSecond2OfPower(static_cast<double>(amount)), 1e-9 * amount);
        EXPECT_NEAR(Speed(run.trace.back()), frames * FiguresOf(gravity).gravityPerFrame, 1e-9 * amount);
        // Deceleration from a speed it cannot use up in a second.
        Json slowing = {{"deceleration", amount}, {"gravityStrength", 0}, {"initialSpeed", 250}};
        run = Simulate(slowing, {{"frames", frames}});
        double lost = 250 - Speed(run.trace.back());
        EXPECT_NEAR(units::PxPerSecondOfSpeed(lost), units::PxPerSecond2OfDeceleration(static_cast<double>(amount)), 1e-9 * amount);
        EXPECT_NEAR(lost, frames * FiguresOf(slowing).decelerationPerFrame, 1e-9 * amount);
    }
}

// One mix of forces and the outcome expected from it, checked against both the figure and the run.
struct ClimbCase {
    int thrust, gravity, deceleration;
    Climb climb;
};

TEST(ExplainFigures, ClimbAgainstGravityAsTheRunGoes) {
    // A power unit is worth 1/150 speed unit a frame and a deceleration unit 1/250. For 25 against
    // 20 with deceleration 10, thrust gains 5 / 150 = 0.0333 but deceleration takes 0.04, so
    // nothing moves. For 40 against 20 with 5, 0.1333 - 0.02 = 0.1133 is left and the ship climbs.
    const ClimbCase cases[] = {
        {30, 20, 0, Climb::Climbs},  {40, 20, 5, Climb::Climbs},      {20, 20, 0, Climb::StaysStill},
        {25, 20, 10, Climb::StaysStill}, {10, 20, 2, Climb::Sinks},   {0, 20, 0, Climb::Sinks},
    };
    const int frames = 120;
    for (const ClimbCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.thrust << " against " << c.gravity << ", deceleration " << c.deceleration);
        Json settings = {{"thrustPower", c.thrust}, {"gravityStrength", c.gravity}, {"deceleration", c.deceleration}};
        DerivedFigures f = FiguresOf(settings);
        EXPECT_EQ(f.climb, c.climb);
        // Default directions: starts facing up, gravity pulls down.
        ReplayResult run = Simulate(settings, {{"frames", frames}, {"start", {{"x", 0}, {"y", 0}}}, {"inputs", {{{"hold", {"up"}}}}}});
        const ReplayRow& last = run.trace.back();
        // Speed has no sign, so `climbPerFrame` must be a size even when the ship sinks. The way
        // it moves is told by `climb` and checked through y below.
        EXPECT_NEAR(Speed(last), frames * f.climbPerFrame, 1e-9);
        // y grows downwards, so climbing from 0 makes it negative. The margin of 1 keeps rounding
        // from passing as movement.
        if (c.climb == Climb::Climbs) EXPECT_LT(last.y, -1);
        if (c.climb == Climb::Sinks) EXPECT_GT(last.y, 1);
        if (c.climb == Climb::StaysStill) EXPECT_NEAR(last.y, 0, 1e-9);
    }
}

// The host's speed reaches 250 on the frame the figure says (give or take the
// one frame that rounding in the run may shift it by).
int32_t FrameAtCap(const ReplayResult& run) {
    for (const ReplayRow& row : run.trace)
        if (row.speed >= kSpeedCap) return row.frame;
    // A run that never reaches the cap gives -1, which fails the comparison with a positive
    // figure. The runs must therefore be long enough for the cap to be reached.
    return -1;
}

TEST(ExplainFigures, TimeToTheCap) {
    Json alone = {{"thrustPower", 150}, {"deceleration", 20}, {"gravityStrength", 0}, {"initialDirections", {0}}};
    DerivedFigures f = FiguresOf(alone);
    // Each frame gains 150 / 150 - 20 / 250 = 0.92, so the cap comes after about 250 / 0.92 = 272
    // frames. The full 600 frames reach about 552, which is what lets the check against twice the
    // cap hold.
    ReplayResult run = Simulate(alone, {{"frames", 600}, {"inputs", {{{"hold", {"up"}}}}}});
    EXPECT_NEAR(FrameAtCap(run), *f.thrustAloneFramesToCap, 1);
    // Past the cap the host's speed stays at 250 while the internal speed grows.
    EXPECT_EQ(run.trace.back().speed, kSpeedCap);
    EXPECT_GT(Speed(run.trace.back()), 2 * kSpeedCap);

    Json climbing = {{"thrustPower", 100}, {"gravityStrength", 20}};
    f = FiguresOf(climbing);
    // The net gain is 80 / 150 = 0.533 a frame, which puts the cap near frame 469, inside the 600
    // simulated.
    EXPECT_NEAR(FrameAtCap(Simulate(climbing, {{"frames", 600}, {"inputs", {{{"hold", {"up"}}}}}})), *f.climbFramesToCap, 1);

    Json falling = {{"gravityStrength", 90}, {"deceleration", 3}};
    f = FiguresOf(falling);
    EXPECT_NEAR(FrameAtCap(Simulate(falling, {{"frames", 600}})), *f.fallFramesToCap, 1);
    // Thrust adds 20 / 150 = 0.133 a frame and deceleration can take 0.4, so the speed never
    // builds up and there is no time to give.
    EXPECT_FALSE(FiguresOf({{"thrustPower", 20}, {"deceleration", 100}}).thrustAloneFramesToCap);
}

TEST(ExplainFigures, CoastingFromTheCapToAStop) {
    // The last value is the extreme case: 62500 / 250 = 250 speed units a frame, the whole cap
    // gone in one frame. The first, at 0.028 a frame, needs about 8900.
    for (int deceleration : {7, 60, 300, 62500}) {
        SCOPED_TRACE(deceleration);
        Json settings = {{"deceleration", deceleration}, {"gravityStrength", 0}, {"initialSpeed", kSpeedCap}};
        DerivedFigures f = FiguresOf(settings);
        // The length comes from the figure under test, with five frames to spare so that a stop
        // one frame late is still seen.
        ReplayResult run = Simulate(settings, {{"frames", static_cast<int>(*f.coastFrames) + 5}});
        int32_t stopped = -1;
        double flown = 0;
        for (const ReplayRow& row : run.trace) {
            flown += std::hypot(row.x - row.xBefore, row.y - row.yBefore);
            // The test for exactly zero relies on deceleration ending at zero without
            // overshooting. Only the first such frame is kept.
            if (stopped == -1 && Speed(row) == 0) stopped = row.frame;
        }
        EXPECT_NEAR(stopped, *f.coastFrames, 1);
        // The half pixel matters for short coasts, where a purely relative tolerance would leave
        // almost no room.
        EXPECT_NEAR(flown, f.coastPixels, 1e-6 * f.coastPixels + 0.5);
    }
    EXPECT_FALSE(FiguresOf({{"deceleration", 0}}).coastFrames);
}

TEST(ExplainFigures, TheStartIsWhatTheHostPicks) {
    Scenario scenario = ScenarioFromJson(Json::parse(R"({"frames": 1, "host": {"pick": "random", "seed": 11},
        "settings": {"initialDirections": [1, 5, 9, 13, 17], "gravityDirections": [2, 20, 30], "initialSpeed": 33}})"),
                                         ".");
    // StartOf gets the same block, policy and seed as the replay. With several directions allowed
    // and a random pick, agreement depends on both drawing alike.
    StartValues start = StartOf(scenario.settingsBlock, scenario.pickPolicy, scenario.pickSeed);
    ReplayResult run = Replay(LowerScenario(scenario));
    // The order of the calls matters: the run's first host call picks the facing direction and the
    // second the gravity direction.
    EXPECT_EQ(start.direction, run.calls[0].result);
    EXPECT_EQ(start.gravityDirection, run.calls[1].result);
    EXPECT_EQ(start.speed, 33);
}

// Settings and the beginnings of the warnings they should raise, in order. An empty list means
// that no warning may appear.
struct Surprise {
    Json settings;
    std::vector<std::string> warnings;
};

TEST(ExplainWarnings, NameEachValueThatReadsOtherwise) {
    // Several rows sit on a limit. At 100 credit a step, 3200 is exactly 32 steps a frame and
    // passes, while 3201 is warned about. Likewise player 3 is the last one accepted. For thrust,
    // -5 read as unsigned is 4294967296 - 5 = 4294967291.
    const Surprise cases[] = {
        {Json::object(), {}},
        {{{"thrustPower", -5}}, {"thrustPower: 4294967291 is -5 read as unsigned; the movement uses 4294967291"}},
        {{{"deceleration", 4294967295u}}, {"deceleration: 4294967295 is -1 read as unsigned"}},
        {{{"rotationSpeed", -1}}, {"rotationSpeed: -1 is negative; the movement reads it as 4294967295 turn credit a frame"}},
        {{{"rotationSpeed", 3201}}, {"rotationSpeed: 3201 turns more than a full turn (32 steps) in every frame"}},
        {{{"rotationSpeed", 3200}}, {}},
        {{{"gravityStrength", -2147483648LL}}, {"gravityStrength: -2147483648 is negative: gravity pulls away from gravityDirections"}},
        {{{"initialSpeed", -3}}, {"initialSpeed: -3 is negative"}},
        {{{"player", -1579420244}}, {"player: -1579420244 is outside 0 to 3 (players 1 to 4)"}},
        {{{"player", 3}}, {}},
        {{{"thrusterButton", 3}}, {"thrusterButton: 3 is not 0 (up), 1 (fire1) or 2 (fire2): it acts as up"}},
        {{{"initialDirections", Json::array()}, {"gravityDirections", 0}},
         {"initialDirections: no direction allowed", "gravityDirections: no direction allowed"}},
    };
    for (const Surprise& c : cases) {
        std::vector<std::string> got = SettingsWarnings(SettingsOf(c.settings), "");
        // This has to stop the test on a mismatch, since the loop below indexes both lists by the
        // same count.
        ASSERT_EQ(got.size(), c.warnings.size()) << c.settings.dump();
        // `rfind` from position 0 can match only at the start, so this is a prefix check and the
        // rest of a warning may be reworded freely.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].rfind(c.warnings[i], 0), 0u) << got[i];
    }
}

TEST(ExplainWarnings, AScenarioAlsoNamesWhatNeverHappens) {
    Scenario scenario = ScenarioFromJson(Json::parse(R"({"frames": 100, "settings": {"player": 1},
        "inputs": [{"player": 1, "hold": ["up"]}, {"player": 0, "from": 5, "hold": ["left"]}, {"from": 101, "hold": ["up"]}],
        "operations": [{"frame": 100, "do": "Resume"}, {"frame": 200, "do": "Resume"}]})"),
                                         ".");
    // Whole texts and their order are compared, inputs before operations. The operation on frame
    // 100 is absent because the last frame still counts; frame 101 is the first that is too late.
    std::vector<std::string> expected = {
        "inputs[1]: held by player 0, but the movement reads player 1 (settings.player)",
        "inputs[2]: from frame 101, after the last frame (100): never held",
        "operations[1]: frame 200 comes after the last frame (100): it never runs",
    };
    EXPECT_EQ(ScenarioWarnings(scenario), expected);
}

// The same settings explained from a block, from settings JSON and from a
// scenario give the same figures.
TEST(ExplainCommand, ReadsBlocksSettingsAndScenariosAlike) {
    TempDirectory directory;
    const char* settings = R"({"thrustPower": 25, "deceleration": 10, "rotationSpeed": 8})";
    std::string settingsPath = directory.Write("ship.json", settings);
    ASSERT_EQ(Torvane({"block", settingsPath, "-o", directory / "ship.bin"}).status, 0);
    std::string scenarioPath = directory.Write("scenario.json", std::string(R"({"frames": 90, "settings": )") + settings + "}");
    // The first line of the output is dropped and the rest compared. Output without a line break
    // would make `substr` throw, since `find` then returns npos.
    auto figures = [](const std::string& text) { return text.substr(text.find('\n')); };
    Ran fromJson = Torvane({"explain", settingsPath});
    Ran fromBlock = Torvane({"explain", directory / "ship.bin"});
    Ran fromScenario = Torvane({"explain", scenarioPath});
    ASSERT_EQ(fromJson.status, 0) << fromJson.err;
    EXPECT_EQ(figures(fromBlock.out), figures(fromJson.out));
    EXPECT_EQ(figures(fromScenario.out), figures(fromJson.out));
    // The new author's puzzle: why thrust 25 against gravity 20 never moves.
    std::string text = Unwrapped(fromJson.out);
    // The numbers follow from the settings: (25 - 20) / 150 = 0.03333 gained against 10 / 250 =
    // 0.04 taken. The text is unwrapped first because a line break may fall inside the phrase.
    EXPECT_NE(text.find("thrust wins by 0.03333 speed units a frame, but deceleration takes 0.04 off; it stays where it is"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("a step (11.25 degrees) every 12.5 frames"), std::string::npos) << text;
    // A rotation speed of 100 gives exactly one frame a step, which checks the singular "1 frame"
    // in the wording.
    std::string fast = Unwrapped(Torvane({"explain", directory.Write("fast.json", R"({"rotationSpeed": 100})")}).out);
    EXPECT_NE(fast.find("a step (11.25 degrees) every 1 frame of a held arrow"), std::string::npos) << fast;
}

}  // namespace
