// The numbered command door: setters, one-shot requests, readers, and codes that
// mean nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/motion/motion_state_record.h"
#include "test_rig.h"

using torvane::EncodeMotionState;
using torvane::HostObject;
using torvane::MovementInstance;

namespace {

// Encodes into a zero-filled record so that one == compares two states; a byte the encoder left
// unwritten would be zero on both sides.
std::array<uint8_t, 104> StateOf(const MovementInstance& m) {
    std::array<uint8_t, 104> record{};
    EncodeMotionState(m, record.data());
    return record;
}

}  // namespace

TEST(ControlEntry, CodeZeroTakesTheThrustAsUnsigned) {
    // The value is read as unsigned before the cap: -1 becomes 4294967295 and INT32_MIN becomes
    // 2147483648, so both end at 250, where a signed clamp would give 0.
    const int32_t cases[][2] = {{300, 250}, {-1, 250}, {INT32_MIN, 250}, {250, 250}, {100, 100}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        Rig rig;
        rig.Start();
        EXPECT_EQ(rig.Control(0, c[0]), 0);
        EXPECT_EQ(rig.m.thrust, static_cast<double>(c[1]));
        EXPECT_EQ(rig.Control(14), c[1]);
    }
}

// Codes 1 to 5 go through the operations, so they clamp negatives to 0.
TEST(ControlEntry, SettersGoThroughTheOperations) {
    struct Case {
        int32_t code;
        int32_t value;
        int32_t (*read)(Rig&);
        int32_t expected;
    };
    // Speed 300 and gravity 251 stop at 250, but a direction has no such limits: -1 is stored as
    // -1.
    const Case cases[] = {
        {1, 300, [](Rig& r) { return r.object().speed; }, 250},
        {1, -1, [](Rig& r) { return r.object().speed; }, 0},
        {2, 40, [](Rig& r) { return r.object().direction; }, 40},
        {2, -1, [](Rig& r) { return r.object().direction; }, -1},
        {3, -1, [](Rig& r) { return r.Control(12); }, 0},
        {3, 300, [](Rig& r) { return r.Control(12); }, 250},
        {4, 77, [](Rig& r) { return r.Control(13); }, 77},
        {4, -1, [](Rig& r) { return r.Control(13); }, 0},
        {5, 251, [](Rig& r) { return r.Control(10); }, 250},
        {5, -1, [](Rig& r) { return r.Control(10); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " value " << c.value);
        Rig rig;
        rig.Start();
        EXPECT_EQ(rig.Control(c.code, c.value), 0);
        EXPECT_EQ(c.read(rig), c.expected);
    }
}

TEST(ControlEntry, SpeedAndDirectionCodesRebuildTheVelocity) {
    Rig rig;
    rig.StartStill();
    rig.Control(1, 100);  // along 8: up
    EXPECT_NEAR(rig.m.vy, -100, 1e-9);
    // The velocity is rebuilt from the new direction and the kept speed of 100. The checks need a
    // tolerance because the angle constant is not exactly pi.
    rig.Control(2, 16);  // same speed, now left
    EXPECT_NEAR(rig.m.vx, -100, 1e-9);
    EXPECT_NEAR(rig.m.vy, 0, 1e-9);
    EXPECT_EQ(rig.object().speed, 100);
}

TEST(ControlEntry, GravityDirectionThenStrength) {
    Rig rig;
    rig.Start();  // gravity 20 toward 24 (down)
    EXPECT_EQ(rig.Control(6, 8), 0);
    EXPECT_NEAR(rig.m.gx, 0, 1e-9);
    EXPECT_NEAR(rig.m.gy, -20, 1e-9);
    // No direction is passed here, so the vector has to come from the stored 8: sin is 1, and 1 x
    // -100 gives gy -100.
    EXPECT_EQ(rig.Control(5, 100), 0);
    EXPECT_NEAR(rig.m.gx, 0, 1e-9);
    EXPECT_NEAR(rig.m.gy, -100, 1e-9);
    EXPECT_EQ(rig.Control(11), 8);
    EXPECT_EQ(rig.Control(10), 100);
    rig.Step();
    EXPECT_LT(rig.m.vy, 0);  // falls up
}

// Code 6 doubles the direction in unsigned 32 bits: -1 becomes 4294967294, not -2.
TEST(ControlEntry, GravityDirectionDoublesAsUnsigned) {
    struct Case {
        int32_t direction;
        double gx, gy;
    };
    // On an exact circle both rows would point the same way. The angle constant is about 2.07e-13
    // above pi, and 4294967294 / 32 half turns multiply that to about 2.8e-5 radians, which at
    // strength 20 moves gy by 0.00055. The tolerance of 5e-6 keeps the two apart.
    const Case cases[] = {{-1, 19.61581, 3.90126}, {31, 19.61571, 3.90181}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Rig rig;
        rig.Start();
        rig.Control(6, c.direction);
        EXPECT_NEAR(rig.m.gx, c.gx, 5e-6);
        EXPECT_NEAR(rig.m.gy, c.gy, 5e-6);
        const double angle = 4294967294.0 * 3.14159265359 * 0.03125;
        if (c.direction == -1) {
            EXPECT_EQ(rig.m.gx, movement_math::Cos(angle) * 20.0);
            EXPECT_EQ(rig.m.gy, movement_math::Sin(angle) * -20.0);
        }
        EXPECT_EQ(rig.m.gravityDirection, c.direction);
        EXPECT_EQ(rig.Control(11), c.direction);
    }
    // Initialise and the setters double as signed: the same direction there gives
    // the other vector.
    Rig rig;
    rig.Start();
    // Written straight into the field, so that code 5 rebuilds from -1 without code 6 taking part.
    // Signed doubling gives -2, the same vector as direction 31.
    rig.m.gravityDirection = -1;
    rig.Control(5, 20);
    EXPECT_NEAR(rig.m.gx, 19.61571, 5e-6);
    EXPECT_NEAR(rig.m.gy, 3.90181, 5e-6);
}

TEST(ControlEntry, TurnRequestsNeverPayWithoutRotationSpeed) {
    for (int32_t code : {8, 9}) {
        SCOPED_TRACE(code);
        Rig rig;
        // With nothing charged per frame the credit never reaches the price of a step, so the
        // request is still pending after 200 frames.
        rig.settings.rotationSpeed = 0;
        rig.StartStill();
        rig.Control(code);
        rig.Steps(200);
        EXPECT_EQ(rig.object().direction, 8);
        EXPECT_EQ(code == 8 ? rig.m.turnRightRequest : rig.m.turnLeftRequest, 1);
    }
}

TEST(ControlEntry, TurnRequestsStepOnceOnTheTenthFrame) {
    // Code 8 turns right, which lowers the direction, and code 9 turns left, which raises it. At
    // 10 units a frame, nine frames give 90 and the tenth reaches the 100 that one step costs.
    const int32_t cases[][2] = {{8, 7}, {9, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        Rig rig;
        rig.StartStill();
        rig.Control(c[0]);
        rig.Steps(9);
        EXPECT_EQ(rig.object().direction, 8);
        rig.Step();
        EXPECT_EQ(rig.object().direction, c[1]);
        rig.Steps(30);  // one step only
        EXPECT_EQ(rig.object().direction, c[1]);
    }
}

TEST(ControlEntry, AThrustRequestWaitsForTheNextMovingFrame) {
    Rig rig;
    rig.StartStill();
    // Halted frames report 1 and leave the request alone. The first frame after Resume uses it and
    // reports 7, and the next reports 1 again, hence 1, 1, 7, 1.
    rig.m.Halt(&rig.object(), 0);
    EXPECT_EQ(rig.Control(7), 0);
    rig.Steps(2);
    EXPECT_EQ(rig.m.thrustRequest, 1);
    EXPECT_EQ(rig.m.vy, 0.0);
    rig.m.Resume(&rig.object());
    rig.Steps(2);
    EXPECT_EQ(rig.ReportedCodes(), (std::vector<int32_t>{1, 1, 7, 1}));
    EXPECT_EQ(rig.m.thrustRequest, 0);
    EXPECT_NEAR(rig.m.vy, -20.0 / 150, 1e-12);  // one thrust of 20 upward
}

TEST(ControlEntry, AHeldThrusterAndARequestGiveOneThrust) {
    Rig held;
    held.StartStill();
    held.HoldInput(kInputUp);
    // The request is used up in the same frame as the held input. Were it kept, a second thrust
    // would follow a frame later.
    held.Control(7);
    held.Step();
    Rig plain;
    plain.StartStill();
    plain.HoldInput(kInputUp);
    plain.Step();
    EXPECT_EQ(held.m.thrustRequest, 0);
    EXPECT_EQ(held.m.vy, plain.m.vy);
}

TEST(ControlEntry, ReadersAnswerTheInstancesValues) {
    Rig rig;
    rig.settings.thrustPower = 0xFFFFFFFFu;
    rig.settings.deceleration = 0x80000000u;
    rig.settings.rotationSpeed = -9;
    rig.settings.gravityStrength = -20;
    rig.Start();
    // Start takes these settings without the setters' clamp, and readers answer the low 32 bits as
    // signed: 0xFFFFFFFF reads as -1 and 0x80000000 as INT32_MIN.
    EXPECT_EQ(rig.Control(10), -20);
    EXPECT_EQ(rig.Control(11), 24);
    EXPECT_EQ(rig.Control(12), INT32_MIN);
    EXPECT_EQ(rig.Control(13), -9);
    EXPECT_EQ(rig.Control(14), -1);
}

TEST(ControlEntry, UnknownCodesDoNothingAndAnswerZero) {
    // Some of these have zero low bits, such as 0x1000, so a door that looked only at the low byte
    // would take them for code 0 and change the thrust.
    const int32_t codes[] = {15, 16, -1, 0x100F, 0x1012, 0x1000, 0x2010, INT32_MIN, INT32_MAX, 0x11010};
    for (int32_t code : codes) {
        SCOPED_TRACE(code);
        Rig rig;
        rig.Start();
        rig.Steps(3);
        rig.host.ClearCalls();
        const auto state = StateOf(rig.m);
        HostObject before;
        // Copies raw bytes, padding included, so that the memcmp below compares like with like.
        std::memcpy(&before, &rig.object(), sizeof before);
        EXPECT_EQ(rig.Control(code, 12345), 0);
        EXPECT_EQ(rig.Control(code, -1), 0);
        EXPECT_EQ(StateOf(rig.m), state);
        EXPECT_EQ(std::memcmp(&before, &rig.object(), sizeof before), 0);
        EXPECT_TRUE(rig.host.calls().empty());
    }
}
