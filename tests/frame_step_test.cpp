// The frame step: gravity, turning by input, thrust, deceleration, the write-back
// to the host object and the calls to the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/motion/motion_state_record.h"
#include "platform/native/native_platform_controls.h"
#include "test_rig.h"

using torvane::EncodeMotionState;
using torvane::HostRunContext;
using torvane::MovementInstance;

namespace {

using Record = std::array<uint8_t, 104>;

// Gives the encoded state as a value, so that tests can compare two movements, or one movement
// before and after a frame, with a single ==.
Record StateOf(const MovementInstance& m) {
    Record record{};
    EncodeMotionState(m, record.data());
    return record;
}

// Length of the movement's own velocity, which keeps its fraction and has no cap, unlike the
// whole-number speed written to the host object.
double InternalSpeed(const MovementInstance& m) { return std::sqrt(m.vx * m.vx + m.vy * m.vy); }

}  // namespace

// One frame of the defaults, worked out by hand in the order the model gives.
TEST(FrameStep, FirstFrameOfTheDefaultsFollowsTheFormulaOrder) {
    Rig rig;
    rig.Start();
    EXPECT_EQ(rig.object().direction, 8);
    EXPECT_EQ(rig.object().speed, 0);

    // The expected values repeat the frame's arithmetic with the same constants and order of
    // operations, because EXPECT_DOUBLE_EQ allows only a few units in the last place.
    const double gravityAngle = ExpectedAngle(24);
    const double gx = movement_math::Cos(gravityAngle) * 20.0;
    const double gy = movement_math::Sin(gravityAngle) * -20.0;
    const double startAngle = ExpectedAngle(8);
    double vx = movement_math::Cos(startAngle) * 0.0 + gx * (1.0 / 150);
    double vy = movement_math::Sin(startAngle) * -0.0 + gy * (1.0 / 150);
    const double speed = std::sqrt(vx * vx + vy * vy);
    // The velocity goes to angle and speed and back even though there is no deceleration. The
    // full-turn constant is about 1.8e-10 short of two pi, which leaves vx near 2.4e-11 in size
    // instead of almost zero, so leaving out the round trip would fail the vx check.
    double angle = movement_math::Acos(vx / speed);
    if (vy > 0) angle = 6.283185307 - angle;
    vx = movement_math::Cos(angle) * speed;
    vy = -(movement_math::Sin(angle) * speed);

    EXPECT_EQ(rig.Step(), 1);
    EXPECT_DOUBLE_EQ(rig.m.gx, gx);
    EXPECT_DOUBLE_EQ(rig.m.gy, gy);
    EXPECT_DOUBLE_EQ(rig.m.vx, vx);
    EXPECT_DOUBLE_EQ(rig.m.vy, vy);
    EXPECT_NEAR(rig.m.vy, 20.0 / 150, 1e-12);
    // The position moves by the velocity already updated in this frame, not by the one the frame
    // began with.
    EXPECT_DOUBLE_EQ(rig.m.y, vy * 0.1);
    EXPECT_DOUBLE_EQ(rig.m.x, vx * 0.1);
    // The internal speed of 0.133 is truncated to 0 for the object. The direction stays 8, up,
    // although the movement falls: facing and velocity are separate.
    EXPECT_EQ(rig.object().speed, 0);
    EXPECT_EQ(rig.object().direction, 8);
}

TEST(FrameStep, DefaultsReachSpeedOneInTheEighthFrame) {
    Rig rig;
    rig.Start();
    // Each frame adds 20/150 to the speed. Seven frames make 0.93, which truncates to 0, and the
    // eighth makes 1.07, which truncates to 1.
    for (int frame = 1; frame <= 7; ++frame) {
        rig.Step();
        EXPECT_EQ(rig.object().speed, 0) << "frame " << frame;
    }
    rig.Step();
    EXPECT_EQ(rig.object().speed, 1);
    EXPECT_NEAR(rig.m.vy, 8 * 20.0 / 150, 1e-9);
}

// The direction after each frame while one input is held.
TEST(FrameStep, HeldTurnsPayOutOfTheAccumulator) {
    // The number of directions listed is also the number of frames run, and accumulatorAfter is
    // the credit left after the last of them.
    struct Case {
        const char* what;
        int32_t rotationSpeed;
        uint8_t input;
        std::vector<int32_t> directions;  // after frames 1, 2, ...
        uint32_t accumulatorAfter;
    };
    // Each frame adds the rotation speed to the accumulator, and every 100 units buy one step. At
    // 250, the first frame pays two steps and keeps 50; the second has 300 and pays three, so left
    // goes 8, 10, 13. With both inputs held the credit is spent as usual, but the two turns
    // cancel.
    const Case cases[] = {
        {"speed 10, left: first step on the tenth frame", 10, kInputLeft, {8, 8, 8, 8, 8, 8, 8, 8, 8, 9, 9}, 10},
        {"speed 10, right", 10, kInputRight, {8, 8, 8, 8, 8, 8, 8, 8, 8, 7}, 0},
        {"speed 250, left: two steps then three", 250, kInputLeft, {10, 13}, 0},
        {"speed 250, right", 250, kInputRight, {6, 3, 1}, 50},
        {"speed 250, both", 250, kInputLeft | kInputRight, {8, 8}, 0},
        {"speed 0, left never turns", 0, kInputLeft, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}, 0},
        {"speed 100 wraps at 32", 100, kInputLeft, {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                                   25, 26, 27, 28, 29, 30, 31, 0, 1},
         0},
        {"speed 100 wraps below 0", 100, kInputRight, {7, 6, 5, 4, 3, 2, 1, 0, 31, 30}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.settings.rotationSpeed = c.rotationSpeed;
        rig.Start();
        rig.HoldInput(c.input);
        std::vector<int32_t> seen;
        for (size_t frame = 0; frame < c.directions.size(); ++frame) {
            rig.Step();
            seen.push_back(rig.object().direction);
        }
        EXPECT_EQ(seen, c.directions);
        EXPECT_EQ(rig.m.rotationAccumulator, c.accumulatorAfter);
    }
}

// Up or down alone charges the accumulator and spends it without turning, so a
// later left input starts from what is left over.
TEST(FrameStep, UpOrDownAloneSpendsCreditWithoutTurning) {
    for (uint8_t input : {kInputUp, kInputDown}) {
        SCOPED_TRACE(static_cast<int>(input));
        Rig rig;
        rig.settings.rotationSpeed = 30;
        rig.StartStill();
        rig.HoldInput(input);
        rig.Steps(4);  // 120 units: one unpaid pass, 20 left
        EXPECT_EQ(rig.object().direction, 8);
        EXPECT_EQ(rig.m.rotationAccumulator, 20u);
        rig.HoldInput(kInputLeft);
        // The 20 left over plus two frames of 30 make 80, which is short of a step. The third
        // frame makes 110, pays one step and leaves 10. Without the leftover, the third frame
        // would have only 90 and not turn.
        rig.Steps(2);
        EXPECT_EQ(rig.object().direction, 8);
        rig.Step();
        EXPECT_EQ(rig.object().direction, 9);
        EXPECT_EQ(rig.m.rotationAccumulator, 10u);
    }
}

TEST(FrameStep, NoDirectionInputNoRequestChargesNothing) {
    Rig rig;
    // At 250 a single charged frame would already turn the object, so an input wrongly counted as
    // a direction shows at once.
    rig.settings.rotationSpeed = 250;
    rig.Start();
    rig.HoldInput(kInputFire1 | kInputFire2 | 0xC0);
    rig.Steps(3);
    EXPECT_EQ(rig.m.rotationAccumulator, 0u);
    EXPECT_EQ(rig.object().direction, 8);
}

// A direction the host wrote outside 0..31 is pulled back by at most 32 a step.
TEST(FrameStep, DirectionsOutsideTheCircleMoveOneWrapAStep) {
    struct Case {
        int32_t start;
        uint8_t input;
        int32_t after;
    };
    // Left adds 1 and then subtracts 32 if the result is above 31; right subtracts 1 and then adds
    // 32 if it is below 0. So 40 goes left to 41 - 32 = 9 but right to 39, and -5 goes right to -6
    // + 32 = 26 but left to -4. The last row overflows by wrapping: INT32_MAX + 1 becomes
    // INT32_MIN, which is not above 31 and stays.
    const Case cases[] = {
        {40, kInputLeft, 9},  {40, kInputRight, 39}, {40, kInputLeft | kInputRight, 8},
        {-5, kInputLeft, -4}, {-5, kInputRight, 26}, {-5, kInputLeft | kInputRight, 27},
        {31, kInputLeft, 0},  {0, kInputRight, 31},  {31, kInputLeft | kInputRight, 31},
        {0, kInputLeft | kInputRight, 0},
        {INT32_MAX, kInputLeft, INT32_MIN}, {INT32_MIN, kInputRight, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " input " << static_cast<int>(c.input));
        Rig rig;
        // Exactly one step is paid per frame, so each row shows the effect of a single wrap check.
        rig.settings.rotationSpeed = 100;
        rig.StartStill();
        rig.object().direction = c.start;
        rig.HoldInput(c.input);
        rig.Step();
        EXPECT_EQ(rig.object().direction, c.after);
    }
}

TEST(FrameStep, XAndYAreTruncatedThenCutToSixteenBits) {
    struct Case {
        double internal;
        int32_t written;
    };
    // The double is truncated first and the low sixteen bits are then read as signed: 40000.7
    // gives 40000, and 40000 - 65536 = -25536. Values too large for 64 bits, infinities and NaN
    // become 0.
    const Case cases[] = {
        {40000.7, -25536}, {-40000.7, 25536}, {32767.9, 32767}, {32768.0, -32768},  {-32768.5, -32768},
        {65541.9, 5},      {-0.9, 0},         {4294967296.0 + 7.5, 7}, {1e30, 0},    {NAN, 0},
        {-INFINITY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.internal);
        Rig rig;
        rig.StartStill();
        rig.m.Halt(&rig.object(), 0);  // nothing moves; only the write-back runs
        rig.m.x = c.internal;
        rig.m.y = c.internal;
        rig.Step();
        EXPECT_EQ(rig.object().x, c.written);
        EXPECT_EQ(rig.object().y, c.written);
    }
}

TEST(FrameStep, HaltedFrameOnlyCapsReportsWritesBackAndFinishes) {
    Rig rig;
    rig.settings.rotationSpeed = 250;
    rig.Start();
    rig.Steps(5);
    rig.Control(7);  // requests stay pending while halted
    rig.Control(8);
    rig.HoldInput(kInputLeft | kInputUp);
    rig.m.Halt(&rig.object(), 0);
    // Taken after the requests and the halt, so that any difference later comes from the frame
    // itself.
    const Record before = StateOf(rig.m);
    const int32_t direction = rig.object().direction;
    rig.object().speed = 300;
    rig.object().x = 999;
    rig.object().y = -999;
    rig.host.ClearCalls();

    EXPECT_EQ(rig.Step(), 1);

    // Code 1 is reported although Up is held and a thrust request is pending, since a halted frame
    // does not thrust.
    const std::vector<HostCall> expected = {{HostRoutine::ReportMotionState, 0, {1}, 0},
                                            {HostRoutine::FinishMove, 0, {}, 0}};
    EXPECT_EQ(rig.host.calls(), expected);
    // Equal records also mean no turning credit was charged, in spite of the held left input and
    // rotation speed 250.
    EXPECT_EQ(StateOf(rig.m), before);
    EXPECT_EQ(rig.object().direction, direction);
    EXPECT_EQ(rig.object().speed, 250);
    // The position is still small here, so plain truncation matches the write-back without the
    // sixteen-bit cut.
    EXPECT_EQ(rig.object().x, static_cast<int32_t>(rig.m.x));
    EXPECT_EQ(rig.object().y, static_cast<int32_t>(rig.m.y));

    rig.object().speed = -5;  // a negative speed is left as it is
    rig.Step();
    EXPECT_EQ(rig.object().speed, -5);
}

TEST(FrameStep, AHostWrittenPositionIsReplacedAtTheNextFrame) {
    for (bool halted : {false, true}) {
        SCOPED_TRACE(halted ? "halted" : "moving");
        Rig rig;
        rig.StartStill();
        // PlaceAt changes the movement's own position, which the write-back copies out each frame.
        // Writing x and y on the object alone, as below, lasts only until then.
        rig.m.PlaceAt(&rig.object(), 120, 80);
        if (halted) rig.m.Halt(&rig.object(), 1);
        rig.object().x = 5;
        rig.object().y = 6;
        rig.Step();
        EXPECT_EQ(rig.object().x, 120);
        EXPECT_EQ(rig.object().y, 80);
        EXPECT_EQ(rig.m.x, 120.0);
    }
}

TEST(FrameStep, TimeScalingChargesTruncatedCredit) {
    Rig rig;
    rig.settings.rotationSpeed = 3;
    rig.StartStill();
    rig.host.SetTimeScaling(true, 1.5);
    rig.HoldInput(kInputLeft);
    rig.Step();
    // 3 x 1.5 is 4.5, and the fraction is dropped in each frame, not carried over. If it were
    // kept, the step would come on frame 23 with 103.5 units, and the accumulator would not end at
    // 0.
    EXPECT_EQ(rig.m.rotationAccumulator, 4u);
    rig.Steps(24);  // 25 x 4 = 100: one step
    EXPECT_EQ(rig.object().direction, 9);
    EXPECT_EQ(rig.m.rotationAccumulator, 0u);
}

// With scaling on, thrust, gravity, deceleration and the move are multiplied by
// the coefficient; with it off, the coefficient is not looked at.
TEST(FrameStep, TimeScalingMultipliesEveryRate) {
    const double k = 1.5;
    Rig scaled;
    scaled.settings.initialDirections = 1u << 0;  // facing +X
    scaled.settings.deceleration = 10;
    scaled.Start();
    scaled.host.SetTimeScaling(true, k);
    scaled.HoldInput(kInputUp);
    // Read before the step because the stored gravity is unscaled; the coefficient is applied
    // inside the frame.
    const double gx = scaled.m.gx;
    const double gy = scaled.m.gy;
    scaled.Step();

    // The frame's order is thrust, gravity, deceleration along the resulting angle, then the move,
    // which takes the coefficient once more.
    const double thrustAngle = ExpectedAngle(0);
    const double power = 20.0 * k;
    double vx = movement_math::Cos(thrustAngle) * power * (1.0 / 150);
    double vy = (-(movement_math::Sin(thrustAngle) * power)) * (1.0 / 150);
    vx += gx * k * (1.0 / 150);
    vy += gy * k * (1.0 / 150);
    const double speed = std::sqrt(vx * vx + vy * vy);
    double angle = movement_math::Acos(vx / speed);
    if (vy > 0) angle = 6.283185307 - angle;
    const double s = speed - 10.0 * k * 0.004;
    vx = movement_math::Cos(angle) * s;
    vy = -(movement_math::Sin(angle) * s);
    EXPECT_DOUBLE_EQ(scaled.m.vx, vx);
    EXPECT_DOUBLE_EQ(scaled.m.vy, vy);
    EXPECT_DOUBLE_EQ(scaled.m.x, vx * k * 0.1);
    EXPECT_DOUBLE_EQ(scaled.m.y, vy * k * 0.1);
    // Thrust gives 20 x 1.5 / 150 = 0.2 to the right and gravity 0.2 downward, so the speed is 0.2
    // x sqrt(2), less a deceleration of 10 x 1.5 x 0.004 = 0.06.
    EXPECT_NEAR(s, std::sqrt(2.0) * 0.2 - 0.06, 1e-12);

    Rig off;
    off.settings.gravityDirections = 1u << 0;
    off.Start();
    // Same coefficient as above but switched off; the state must equal that of a rig that never
    // set one.
    off.host.SetTimeScaling(false, 1.5);
    Rig plain;
    plain.settings.gravityDirections = 1u << 0;
    plain.Start();
    for (int frame = 0; frame < 5; ++frame) {
        off.Step();
        plain.Step();
    }
    EXPECT_EQ(StateOf(off.m), StateOf(plain.m));
    EXPECT_DOUBLE_EQ(off.m.vx, 5 * 20.0 / 150);
}

TEST(FrameStep, TheThrusterButtonChoosesTheInputThatThrusts) {
    struct Case {
        int32_t button;
        uint8_t input;
        bool thrusts;
    };
    // Button 1 selects fire 1 and 2 selects fire 2. Any other value, negative ones included, falls
    // back to Up.
    const Case cases[] = {
        {0, kInputUp, true},   {0, kInputFire1, false}, {0, kInputFire2, false}, {1, kInputFire1, true},
        {1, kInputUp, false},  {1, kInputFire2, false}, {2, kInputFire2, true},  {2, kInputFire1, false},
        {2, kInputUp, false},  {3, kInputUp, true},     {3, kInputFire1, false}, {-1, kInputUp, true},
        {INT32_MAX, kInputUp, true}, {INT32_MIN, kInputFire2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "button " << c.button << " input " << static_cast<int>(c.input));
        Rig rig;
        rig.settings.thrusterButton = c.button;
        // Without gravity or turning, thrust is the only thing that can change the velocity.
        rig.settings.gravityStrength = 0;
        rig.settings.rotationSpeed = 0;
        rig.Start();
        rig.HoldInput(c.input);
        rig.Step();
        // A frame that thrusts reports 7 and one that does not reports 1.
        EXPECT_EQ(rig.ReportedCodes(), std::vector<int32_t>{c.thrusts ? 7 : 1});
        // Thrust of 20 along direction 8 (up) gives 20/150 upward.
        EXPECT_NEAR(rig.m.vy, c.thrusts ? -20.0 / 150 : 0.0, 1e-12);
        EXPECT_NEAR(rig.m.vx, 0.0, 1e-12);
    }
}

TEST(FrameStep, ThrustFollowsTheDirectionAfterThisFramesTurn) {
    Rig rig;
    rig.settings.rotationSpeed = 800;  // eight steps: from 8 (up) to 16 (left)
    rig.settings.gravityStrength = 0;
    rig.Start();
    rig.HoldInput(kInputLeft | kInputUp);
    rig.Step();
    EXPECT_EQ(rig.object().direction, 16);
    const double angle = ExpectedAngle(16);
    const double thrustX = movement_math::Cos(angle) * 20.0 * (1.0 / 150);
    const double thrustY = (-(movement_math::Sin(angle) * 20.0)) * (1.0 / 150);
    // The polar round trip near angle pi loses a few bits of acos.
    EXPECT_NEAR(rig.m.vx, thrustX, 1e-9);
    EXPECT_NEAR(rig.m.vy, thrustY, 1e-9);
    // Thrusting along the old direction 8 would leave vx near 0 and fail here; along 16 it is
    // -20/150, about -0.133.
    EXPECT_LT(rig.m.vx, -0.13);
}

TEST(FrameStep, EveryFrameMakesExactlyTwoHostCallsAndAllocatesNothing) {
    Rig rig;
    rig.settings.rotationSpeed = 250;
    rig.Start();
    // Counted from after Start, so that allocations made during set-up do not matter.
    const uint64_t allocations = NativeAllocationCount();
    const uint8_t inputs[] = {0, kInputLeft, kInputUp | kInputRight, kInputFire1, 0xFF};
    // Inputs repeat every 5 frames and requests come every 7 and 11, so they meet in changing
    // combinations. Frames 20 to 24 run halted.
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        rig.HoldInput(inputs[frame % 5]);
        if (frame % 7 == 0) rig.Control(7);
        if (frame % 11 == 0) rig.Control(9);
        if (frame == 20) rig.m.Halt(&rig.object(), 0);
        if (frame == 25) rig.m.Resume(&rig.object());
        // Cleared just before the step, so that only calls made by the frame itself are counted.
        rig.host.ClearCalls();
        rig.Step();
        // An assertion, not an expectation, because the next two lines index the calls and must
        // not run with fewer than two.
        ASSERT_EQ(rig.host.calls().size(), 2u);
        EXPECT_EQ(rig.host.calls()[0].routine, HostRoutine::ReportMotionState);
        EXPECT_EQ(rig.host.calls()[1].routine, HostRoutine::FinishMove);
    }
    EXPECT_EQ(NativeAllocationCount(), allocations);
}

// The host keeps input bytes for players 0..3 only. Every input byte, and the
// bytes next to them, hold left and up: a player inside the range turns and
// thrusts; one outside reads nothing.
TEST(FrameStep, APlayerIndexOutsideTheHostsPlayersReadsNoInput) {
    struct Case {
        int32_t player;
        bool readsInput;
    };
    const Case cases[] = {{0, true},      {3, true},          {-1, false},       {4, false},
                          {1000000, false}, {INT32_MIN, false}, {INT32_MAX, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        Rig rig;
        rig.settings.rotationSpeed = 100;
        rig.settings.player = c.player;
        rig.Start();
        // The odd index must reach the object unchanged, or the rows outside the range would prove
        // nothing.
        ASSERT_EQ(rig.object().player, c.player);
        for (int player = 0; player < kHostPlayerCount; ++player) rig.host.SetInput(player, kInputLeft | kInputUp);
        // The bytes around them too, so that reading one past either end shows.
        HostRunContext& context = rig.host.context();
        std::fill(std::begin(context.reserved1), std::end(context.reserved1), kInputLeft | kInputUp);
        std::fill(std::begin(context.reserved2), std::end(context.reserved2), kInputLeft | kInputUp);
        rig.Step();
        EXPECT_EQ(rig.ReportedCodes(), std::vector<int32_t>{c.readsInput ? 7 : 1});
        EXPECT_EQ(rig.object().direction, c.readsInput ? 9 : 8);
        // Zero in both cases: a player in range charges 100 and spends it on one step, and one
        // outside charges nothing.
        EXPECT_EQ(rig.m.rotationAccumulator, 0u);
    }
}

TEST(FrameStep, TheObjectsSpeedIsCappedButTheVelocityIsNot) {
    Rig rig;
    rig.settings.initialSpeed = 400;
    rig.settings.thrustPower = 250;
    rig.StartStill();
    EXPECT_EQ(rig.object().speed, 400);  // Initialise does not cap
    rig.HoldInput(kInputUp);
    rig.Steps(3);
    // The cap applies to the object's speed in the write-back, while the velocity goes on growing
    // from 400 by 250/150 a frame.
    EXPECT_EQ(rig.object().speed, 250);
    EXPECT_NEAR(InternalSpeed(rig.m), 400 + 3 * 250.0 / 150, 1e-9);
    // The three frames move at about 401.67, 403.33 and 405, which add up to 1210; times 0.1 that
    // is 121 pixels up.
    EXPECT_NEAR(rig.m.y, -(400 + 250.0 / 150 + 400 + 500.0 / 150 + 400 + 750.0 / 150) * 0.1, 1e-9);
    EXPECT_EQ(rig.object().y, static_cast<int32_t>(rig.m.y));
}

TEST(FrameStep, DecelerationTakesSpeedDownToZeroAndNoFurther) {
    Rig rig;
    rig.settings.initialSpeed = 10;
    rig.settings.deceleration = 100;  // 0.4 a frame
    rig.StartStill();
    rig.Step();
    EXPECT_NEAR(InternalSpeed(rig.m), 9.6, 1e-12);
    EXPECT_EQ(rig.object().speed, 9);
    // 10 / 0.4 is 25 frames, so these 30 run past the stop. Speed must be held at 0, as a negative
    // one would send the object backwards.
    rig.Steps(30);
    EXPECT_EQ(rig.m.vx, 0.0);
    EXPECT_EQ(rig.m.vy, 0.0);
    EXPECT_EQ(rig.object().speed, 0);
    const double y = rig.m.y;
    rig.Steps(3);
    EXPECT_EQ(rig.m.y, y);
    EXPECT_NEAR(y, -(9.6 + 0.4) / 2 * 24 * 0.1, 1e-9);  // speeds 9.6, 9.2, ... 0.4, each x 0.1 pixels
}

TEST(FrameStep, AZeroVelocityStaysZeroUnderDeceleration) {
    Rig rig;
    // This takes 1.0 a frame from a speed of 0. Working out the angle as vx / speed would be 0 / 0
    // here, and a NaN from it would fail each of the equality checks below.
    rig.settings.deceleration = 250;
    rig.StartStill();
    rig.Steps(3);
    EXPECT_EQ(rig.m.vx, 0.0);
    EXPECT_EQ(rig.m.vy, 0.0);
    EXPECT_EQ(rig.m.x, 0.0);
    EXPECT_EQ(rig.m.y, 0.0);
    EXPECT_EQ(rig.object().speed, 0);
}

// The rates are multiplications by the doubles 1/150, 0.004 and 0.1, which are
// not always the same as dividing by 150, 250 and 10. Facing +X with no gravity
// every step is exact, so the result must match to the last bit.
TEST(FrameStep, RatesAreMultipliedByTheirScaleDoubles) {
    const double thrust = 17;
    const double deceleration = 13;
    // If multiplying and dividing gave the same double for these values, the test could not tell
    // the two apart, so it stops here.
    ASSERT_NE(thrust * (1.0 / 150), thrust / 150);  // the choice of values shows each scale
    ASSERT_NE(thrust * (1.0 / 150) - deceleration * 0.004, thrust * (1.0 / 150) - deceleration / 250);
    ASSERT_NE((thrust * (1.0 / 150) - deceleration * 0.004) * 0.1, (thrust * (1.0 / 150) - deceleration * 0.004) / 10);

    Rig rig;
    // In direction 0 the sine is 0 and the cosine 1, so going to angle and speed and back changes
    // no bit.
    rig.settings.initialDirections = 1u << 0;
    rig.settings.thrustPower = 17;
    rig.settings.deceleration = 13;
    rig.StartStill();
    rig.HoldInput(kInputUp);
    rig.Step();
    const double s = thrust * (1.0 / 150) - deceleration * 0.004;
    EXPECT_EQ(rig.m.vx, s);
    EXPECT_EQ(rig.m.x, s * 0.1);
}
