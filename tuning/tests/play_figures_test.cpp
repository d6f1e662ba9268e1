// Every figure the tuning measures is what the simulator's own flight of the
// same case shows: thrust held up, across and down, reaching a speed, coasting
// to a stop, holding still, turning. And the movement's arithmetic the tuning
// reasons with holds: thrust and gravity 2.4 px/s² per unit, deceleration 1.44,
// half a turn on frame ceil(1600 / R), the push across equal to the climb plus
// gravity's pull when nothing brakes.
#include <gtest/gtest.h>

#include "formats/author_units.h"
#include "tuning/play_figures.h"
#include "tuning/tests/flights.h"

using torvane::Settings;

namespace {

using namespace tuning;

constexpr int kUp = 8, kRight = 0, kDown = 24;

struct Motion {
    int thrust, deceleration, gravity;
};

Json SettingsJson(const Motion& m, int facing) {
    return {{"thrustPower", m.thrust}, {"deceleration", m.deceleration}, {"gravityStrength", m.gravity},
            {"initialDirections", {facing}}};
}

const Motion kMotions[] = {
    {70, 90, 10},  // the new author's tuning: a slow climb
    {16, 0, 10},   // the same climb without a brake
    {20, 0, 20},   // the module's defaults: it hovers
    {25, 10, 20},  // thrust wins, deceleration wins more: it stays still
    {10, 2, 20},   // it sinks however it thrusts
    {250, 40, 0},  // no gravity
};

TEST(PlayFigures, PushesAreTheSimulatorsFirstSecond) {
    for (const Motion& m : kMotions) {
        SCOPED_TRACE(::testing::Message() << m.thrust << ", " << m.deceleration << ", " << m.gravity);
        Settings settings = SettingsOf(SettingsJson(m, kUp));
        const ReplayRow up = FlyHolding(SettingsJson(m, kUp), kFramesPerSecond, {"up"}).trace.back();
        const ReplayRow across = FlyHolding(SettingsJson(m, kRight), kFramesPerSecond, {"up"}).trace.back();
        const ReplayRow down = FlyHolding(SettingsJson(m, kDown), kFramesPerSecond, {"up"}).trace.back();
        EXPECT_NEAR(MeasurePush(settings, Heading::Up).along, AlongPx(up, kUp), 1e-9);
        EXPECT_NEAR(MeasurePush(settings, Heading::Sideways).along, AlongPx(across, kRight), 1e-9);
        EXPECT_NEAR(MeasurePush(settings, Heading::Sideways).toward, AlongPx(across, kDown), 1e-9);
        EXPECT_NEAR(MeasurePush(settings, Heading::Down).along, AlongPx(down, kDown), 1e-9);
        const ReplayRow idle = FlyHolding(SettingsJson(m, kUp), kFramesPerSecond, {}).trace.back();
        EXPECT_NEAR(MeasureIdleFall(settings), AlongPx(idle, kDown), 1e-9);
    }
}

// The arithmetic behind the answers, held to the measurements.
TEST(PlayFigures, TheMovementsArithmetic) {
    // The new author's climb: 2.4 x 70 - 2.4 x 10 - 1.44 x 90 = 14.4 px/s².
    EXPECT_NEAR(MeasurePush(SettingsOf(SettingsJson({70, 90, 10}, kUp)), Heading::Up).along, 14.4, 1e-9);
    for (int thrust : {16, 30, 100}) {
        for (int gravity : {0, 10, 20}) {
            SCOPED_TRACE(::testing::Message() << thrust << " against " << gravity);
            Settings settings = SettingsOf(SettingsJson({thrust, 0, gravity}, kUp));
            Push up = MeasurePush(settings, Heading::Up), across = MeasurePush(settings, Heading::Sideways);
            // The frame's rebuild of the velocity through its angle keeps it to a
            // few parts in a hundred million.
            EXPECT_NEAR(up.along, 2.4 * (thrust - gravity), 1e-5);
            EXPECT_NEAR(across.along, 2.4 * thrust, 1e-5);
            EXPECT_NEAR(across.toward, 2.4 * gravity, 1e-5);
            // Nothing braking, the push across is the climb plus gravity's pull.
            EXPECT_NEAR(across.along, up.along + 2.4 * gravity, 1e-5);
        }
    }
    // A brake tilts the push toward thrust plus gravity: the push across is a
    // little more than the climb plus gravity's 24, the sinking much less than 24.
    Push across = MeasurePush(SettingsOf(SettingsJson({70, 90, 10}, kUp)), Heading::Sideways);
    EXPECT_NEAR(across.along, 39.70, 0.01);
    EXPECT_NEAR(across.toward, 5.67, 0.01);
    // Deceleration takes 1.44 px/s² per unit off the speed, whatever the speed.
    for (int deceleration : {1, 25, 90}) {
        ReplayResult coast = Fly({{"deceleration", deceleration}, {"gravityStrength", 0}, {"initialSpeed", 250}},
                                 {{"frames", kFramesPerSecond}});
        EXPECT_NEAR(units::PxPerSecondOfSpeed(250 - SpeedOf(coast.trace.back())), 1.44 * deceleration, 1e-9);
    }
}

TEST(PlayFigures, ReachingASpeedAndTheCap) {
    const Motion m = {70, 30, 10};
    Settings settings = SettingsOf(SettingsJson(m, kUp));
    const std::pair<Heading, int> headings[] = {{Heading::Up, kUp}, {Heading::Sideways, kRight}, {Heading::Down, kDown}};
    for (const auto& [heading, facing] : headings) {
        ReplayResult run = FlyHolding(SettingsJson(m, facing), 1200, {"up"});
        for (double speed : {60.0, 150.0, 300.0}) {
            SCOPED_TRACE(::testing::Message() << speed << " px/s facing " << facing);
            int reached = -1;
            for (const ReplayRow& row : run.trace)
                if (reached == -1 && AlongPx(row, facing) >= speed * (1 - tuning::kReachedShare)) reached = row.frame;
            EXPECT_EQ(FramesToReach(settings, heading, speed), reached);
        }
        int capped = -1;
        for (const ReplayRow& row : run.trace)
            if (capped == -1 && row.speed >= kSpeedCap) capped = row.frame;
        EXPECT_EQ(FramesToCap(settings, heading), capped);
    }
    // Thrust no stronger than gravity never climbs to any speed.
    EXPECT_EQ(FramesToReach(SettingsOf(SettingsJson({20, 0, 20}, kUp)), Heading::Up, 60), -1);
}

TEST(PlayFigures, CoastingToAStop) {
    struct Case {
        int deceleration, gravity, speedUnits;
        bool stops;
    };
    const Case cases[] = {{50, 0, 50, true}, {417, 0, 50, true}, {379, 10, 50, true}, {23, 10, 50, true},
                          {16, 10, 50, false}, {0, 0, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.deceleration << " against gravity " << c.gravity);
        Json settings = {{"deceleration", c.deceleration}, {"gravityStrength", c.gravity},
                         {"initialSpeed", c.speedUnits}, {"initialDirections", {kRight}}};
        Stop stop = MeasureStop(SettingsOf(settings), units::PxPerSecondOfSpeed(c.speedUnits));
        ReplayResult run = Fly(settings, {{"frames", kMeasureFrames}});
        // The first frame at rest that the next frame does not move from.
        int still = -1;
        for (size_t i = 0; i + 1 < run.trace.size() && still == -1; ++i)
            if (SpeedOf(run.trace[i]) == 0 && SpeedOf(run.trace[i + 1]) == 0) still = run.trace[i].frame;
        EXPECT_EQ(stop.frames, still);
        EXPECT_EQ(stop.frames != -1, c.stops);
        if (still != -1)
            EXPECT_NEAR(stop.pixels, std::hypot(run.trace[still - 1].x, run.trace[still - 1].y), 1e-6);
    }
    // From 300 px/s at 72 px/s² of brake: 250 frames, about 300² / (2 x 72) px.
    Stop stop = MeasureStop(SettingsOf({{"deceleration", 50}, {"gravityStrength", 0}}), 300);
    EXPECT_EQ(stop.frames, 250);
    EXPECT_NEAR(stop.pixels, 300.0 * 300 / (2 * 72), 3);
}

// Deceleration holds the object still against gravity G from 5G/3 on (1.44 D
// against 2.4 G px/s²), rounded up, and a unit more where the doubles fall short.
TEST(PlayFigures, HoldingStillAgainstGravity) {
    const std::pair<int, int> holds[] = {{3, 5}, {9, 16}, {10, 17}, {20, 34}, {150, 250}};
    for (const auto& [gravity, hold] : holds) {
        SCOPED_TRACE(gravity);
        Json held = {{"gravityStrength", gravity}, {"deceleration", hold}};
        Json falls = {{"gravityStrength", gravity}, {"deceleration", hold - 1}};
        EXPECT_EQ(MeasureIdleFall(SettingsOf(held)), 0);
        EXPECT_GT(MeasureIdleFall(SettingsOf(falls)), 0);
        EXPECT_EQ(Fly(held, {{"frames", 600}}).trace.back().y, 0);
        EXPECT_GT(Fly(falls, {{"frames", 600}}).trace.back().y, 0);
    }
}

TEST(PlayFigures, HalfATurnLandsOnFrameCeil1600OverR) {
    for (int rotation : {1, 7, 26, 27, 100, 1600, 3100}) {
        SCOPED_TRACE(rotation);
        Json settings = {{"rotationSpeed", rotation}, {"gravityStrength", 0}, {"initialDirections", {0}}};
        int expected = (1600 + rotation - 1) / rotation;
        EXPECT_EQ(HalfTurnFrame(SettingsOf(settings)), expected);
        // The simulator's run: the frame on which 16 steps left are paid.
        ReplayResult run = FlyHolding(settings, expected, {"left"});
        int steps = 0, before = 0, frame = -1;
        for (const ReplayRow& row : run.trace) {
            steps += ((row.direction - before) % kDirections + kDirections) % kDirections;
            before = row.direction;
            if (frame == -1 && steps >= kDirections / 2) frame = row.frame;
        }
        EXPECT_EQ(frame, expected);
        EXPECT_EQ(StepsInFrames(SettingsOf(settings), 600), 6 * rotation);
    }
    EXPECT_EQ(HalfTurnFrame(SettingsOf({{"rotationSpeed", 0}})), -1);
}

}  // namespace
