// explain speaks of play: the times to speeds that matter and the stops from
// them, held to the simulator's flights; the links between the pushes with
// their arithmetic; what it does with nothing held; two tunings side by side.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/src/explain_play.h"
#include "sim/tests/run_torvane.h"
#include "sim/tests/temp_directory.h"
#include "tuning/tests/flights.h"

namespace {


// Runs the explain command on the settings as a file, with `extra` after the path. The output
// comes back flattened, so a phrase can be matched across line breaks and table rows. A nonzero
// status fails the test but still returns the text.
std::string Explain(const std::string& settings, std::vector<std::string> extra = {}) {
    TempDirectory directory;
    std::vector<std::string> args = {"explain", directory.Write("ship.json", settings)};
    args.insert(args.end(), extra.begin(), extra.end());
    Ran ran = Torvane(args);
    EXPECT_EQ(ran.status, 0) << ran.err;
    return Flattened(ran.out);
}

// MeasurePlay gives its figures for one tuning in a single call; each is then checked against a
// separate run flown here.
TEST(ExplainPlay, TimesToSpeedsAndStopsAreTheSimulatorsFlights) {
    const Json cases[] = {
        {{"thrustPower", 70}, {"deceleration", 90}, {"gravityStrength", 10}},
        {{"thrustPower", 60}, {"deceleration", 25}, {"gravityStrength", 20}, {"gravityDirections", {0}}},
        {{"thrustPower", 40}, {"deceleration", 40}, {"gravityStrength", 0}},
    };
    const std::vector<double> speeds = {60, 300};
    for (const Json& settings : cases) {
        SCOPED_TRACE(settings.dump());
        PlayFigures play = MeasurePlay(SettingsOf(settings), speeds);
        // Directions count 32 to a circle, with 8 up and 24 down. A case that names no
        // gravityDirections is pulled toward 24.
        int pull = settings.contains("gravityDirections") ? 0 : 24;
        // The order must match the rows of `reach` and `pushes`: against the pull, across it,
        // along it. For a pull of 24 that gives 8, 0 and 24.
        const int facing[] = {(pull + 16) % 32, (pull + 8) % 32, pull};
        for (int h = 0; h < 3; ++h) {
            Json facingSettings = settings;
            facingSettings["initialDirections"] = {facing[h]};
            ReplayResult run = FlyHolding(facingSettings, tuning::kMeasureFrames, {"up"});
            for (size_t i = 0; i < speeds.size(); ++i) {
                int reached = -1;
                // Finds the first frame at the speed, or -1 if the run never gets there. The small
                // share forgiven matters in the second case: it climbs at 144 - 48 - 36 = 60
                // px/s², so 60 px/s falls right on frame 60, and a rounding error could push it to
                // 61.
                for (const ReplayRow& row : run.trace)
                    if (reached == -1 && AlongPx(row, facing[h]) >= speeds[i] * (1 - tuning::kReachedShare)) reached = row.frame;
                EXPECT_EQ(play.reach[h][i], reached) << h << " " << speeds[i];
            }
            // Rows start at frame 1, so this index is the end of the first second. From rest, the
            // speed gained by then in px/s equals the push in px/s².
            EXPECT_NEAR(play.pushes[h].along, AlongPx(run.trace[kFramesPerSecond - 1], facing[h]), 1e-9);
        }
        for (size_t i = 0; i < speeds.size(); ++i) {
            Json coasting = settings;
            coasting["initialDirections"] = {facing[1]};
            // One speed unit is 6 px/s, so 60 px/s starts the run at 10 units.
            coasting["initialSpeed"] = speeds[i] / 6;
            ReplayResult run = Fly(coasting, {{"frames", tuning::kMeasureFrames}});
            int still = -1;
            // Rest needs two motionless frames in a row, so passing through zero does not count as
            // a stop. In the third case 10 units lose 0.16 a frame: 62.5 frames, so frame 63. In
            // the second, gravity's 48 px/s² beats deceleration's 36, no stop comes, and both
            // sides must say -1.
            for (size_t r = 0; r + 1 < run.trace.size() && still == -1; ++r)
                if (SpeedOf(run.trace[r]) == 0 && SpeedOf(run.trace[r + 1]) == 0) still = run.trace[r].frame;
            EXPECT_EQ(play.stops[i].frames, still) << speeds[i];
        }
    }
}

// The new author's puzzle: a slow climb is a slow push across, and explain says so.
TEST(ExplainPlay, TheLinksBetweenThePushes) {
    // Thrust and gravity both give 2.4 px/s² per point: 16 gives 38.4 and 10 gives 24, leaving a
    // climb of 14.4.
    std::string noBrake = Explain(R"({"thrustPower": 16, "gravityStrength": 10})");
    EXPECT_NE(noBrake.find("the push across is the climb plus gravity's pull, 38.4 = 14.4 + 24 px/s², so a slower climb "
                           "is a slower push across by as much; straight down it is the climb plus twice the pull, "
                           "62.4 = 14.4 + 48 px/s²"),
              std::string::npos)
        << noBrake;
    // With a brake the push across tilts: the sum still holds to a px/s² or so, and the measured one is named.
    std::string braked = Explain(R"({"thrustPower": 70, "deceleration": 90, "gravityStrength": 10})");
    // Thrust gives 168, gravity 24 and the brake takes 129.6, so the climb is 14.4 again. Across,
    // the combined pull is √(168² + 24²) = 169.7; less the brake that leaves 40.1, of which 39.7
    // lies along the facing.
    EXPECT_NE(braked.find("38.4 = 14.4 + 24 px/s², so a slower climb is a slower push across by as much (measured "
                          "across: 39.7 px/s²"),
              std::string::npos)
        << braked;
    // Gravity left out is 20, or 48 px/s². Thrust's 60 beats it by 12, less than the brake's 14.4,
    // hence "stays put".
    EXPECT_NE(Explain(R"({"thrustPower": 25, "deceleration": 10})").find("stays put; across gravity, thrust pushes 48.76 px/s²"),
              std::string::npos);
    EXPECT_NE(Explain(R"({"thrustPower": 10})").find("thrusting straight up it still sinks, 24 px/s²"), std::string::npos);
    EXPECT_NE(Explain(R"({"gravityStrength": 0})").find("no gravity: thrust pushes the same every way, 48 px/s²"),
              std::string::npos);
}

TEST(ExplainPlay, IdleFallsHoldsOrDrifts) {
    // One case for each wording. The third is deliberately close: 17 points of deceleration give
    // 24.48 px/s², barely over gravity's 24.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"gravityStrength": 20})", "Idle falls, +48 px/s² (gravity's pull)"},
        {R"({"gravityStrength": 20, "deceleration": 10})", "Idle falls, +33.6 px/s² (gravity's 48 less deceleration's 14.4)"},
        {R"({"gravityStrength": 10, "deceleration": 17})", "Idle holds still: deceleration's 24.48 px/s² outweighs gravity's 24 px/s²"},
        {R"({"gravityStrength": 0, "deceleration": 40})", "Idle holds still: no gravity, and deceleration takes 57.6 px/s² off any speed"},
        {R"({"gravityStrength": 0})", "Idle drifts: nothing pulls or brakes it, so it keeps whatever speed it has"},
    };
    for (const auto& [settings, idle] : cases) {
        std::string text = Explain(settings);
        EXPECT_NE(text.find(idle), std::string::npos) << text;
    }
}

TEST(ExplainPlay, SpeedsChosenOnTheCommandLine) {
    std::string text = Explain(R"({"thrustPower": 60, "gravityStrength": 0, "deceleration": 40})", {"--speed", "90px/s", "--speed", "240px/s"});
    // The push is 144 - 57.6 = 86.4 px/s², so 90 px/s takes 62.5 frames, counted as 63, or 1.05 s.
    EXPECT_NE(text.find("90 px/s 240 px/s up 1.05 s 2.78 s"), std::string::npos) << text;
    EXPECT_EQ(text.find("600 px/s"), std::string::npos);
    TempDirectory directory;
    // The settings are valid, so the speed alone causes the failure.
    Ran bad = Torvane({"explain", directory.Write("ship.json", "{}"), "--speed", "fast"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "torvane: explain: --speed: expected a speed such as 300px/s, got fast\n");
}

TEST(ExplainPlay, TwoTuningsSideBySideWithTheirDifferencesMarked) {
    TempDirectory directory;
    std::string a = directory.Write("a.json", R"({"thrustPower": 30, "gravityStrength": 20, "rotationSpeed": 27})");
    std::string b = directory.Write("b.json", R"({"thrustPower": 30, "gravityStrength": 20, "rotationSpeed": 27, "deceleration": 40})");
    Ran ran = Torvane({"explain", a, b});
    ASSERT_EQ(ran.status, 0) << ran.err;
    // The row of a figure, with its mark.
    auto line = [&](const std::string& label) {
        // Looks for the row with a difference mark first, then without. The space after the label
        // keeps it from matching the start of a longer word, and the result keeps its
        // two-character mark. A missing row gives an empty string, which fails the prefix checks
        // below.
        for (const char* mark : {"\n* ", "\n  "}) {
            size_t at = ran.out.find(mark + label + " ");
            if (at != std::string::npos) return ran.out.substr(at + 1, ran.out.find('\n', at + 1) - at - 1);
        }
        return std::string();
    };
    EXPECT_EQ(line("deceleration").rfind("* ", 0), 0u) << line("deceleration");
    // Deceleration alone differs, but it changes other rows too: 40 takes 57.6 px/s², more than
    // the 24 px/s² climb and the 48 px/s² fall of the first tuning.
    EXPECT_EQ(line("climb").rfind("* ", 0), 0u);
    EXPECT_EQ(line("idle").rfind("* ", 0), 0u);
    EXPECT_EQ(line("rotationSpeed").rfind("  ", 0), 0u);
    EXPECT_EQ(line("half a turn").rfind("  ", 0), 0u);
    // Half a turn is 16 steps at 100 credit each; 1600 / 27 = 59.3, so it completes on frame 60.
    EXPECT_NE(line("half a turn").find("frame 60 (1 s)"), std::string::npos);
    EXPECT_NE(line("climb").find("24 px/s²"), std::string::npos);
    // Two alike differ nowhere.
    Ran same = Torvane({"explain", a, a});
    EXPECT_EQ(same.out.find("\n* "), std::string::npos) << same.out;
}

}  // namespace
