// Initialise: what an instance takes from its settings and its object, and the
// two directions it asks the host for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/motion/motion_state_record.h"
#include "test_rig.h"

using torvane::EncodeMotionState;
using torvane::MovementInstance;
using torvane::MovementSettings;

TEST(Initialise, TakesEveryValueFromTheSettingsAndTheObject) {
    Rig rig;
    rig.host.SetPickPolicy(PickPolicy::Highest);
    MovementSettings& s = rig.settings;
    s.initialSpeed = 400;
    s.initialDirections = 0x00000110;       // 4 or 8: the host picks 8
    s.gravityStrength = -3;
    s.gravityDirections = 0x80000001;       // 0 or 31: the host picks 31
    s.deceleration = 0xFFFFFFFFu;
    s.thrustPower = 0x80000000u;
    s.rotationSpeed = -7;
    s.thrusterButton = 9;
    s.player = 2;
    rig.object().x = 123;
    rig.object().y = -45;
    // Leftovers of an earlier life must not survive.
    rig.m.halted = 1;
    rig.m.rotationAccumulator = 99;
    rig.m.thrustRequest = 1;
    rig.m.turnLeftRequest = 1;
    rig.m.turnRightRequest = 1;

    rig.m.Initialise(&s, &rig.object());

    const std::vector<HostCall> expected = {{HostRoutine::PickDirection, 0, {0x110}, 8},
                                            {HostRoutine::PickDirection, 0, {static_cast<int32_t>(0x80000001u)}, 31}};
    EXPECT_EQ(rig.host.calls(), expected);
    EXPECT_EQ(rig.m.settings, &s);
    EXPECT_EQ(rig.m.x, 123.0);
    EXPECT_EQ(rig.m.y, -45.0);
    EXPECT_EQ(rig.object().speed, 400);  // not capped
    EXPECT_EQ(rig.object().direction, 8);
    EXPECT_EQ(rig.m.vx, movement_math::Cos(ExpectedAngle(8)) * 400.0);
    EXPECT_EQ(rig.m.vy, movement_math::Sin(ExpectedAngle(8)) * -400.0);
    EXPECT_EQ(rig.m.gravityStrength, -3);
    EXPECT_EQ(rig.m.gravityDirection, 31);
    EXPECT_EQ(rig.m.gx, movement_math::Cos(ExpectedAngle(31)) * -3.0);
    EXPECT_EQ(rig.m.gy, movement_math::Sin(ExpectedAngle(31)) * 3.0);
    EXPECT_EQ(rig.m.deceleration, 4294967295.0);  // read unsigned
    EXPECT_EQ(rig.m.thrust, 2147483648.0);        // read unsigned
    EXPECT_EQ(rig.m.rotationSpeed, -7);
    EXPECT_EQ(rig.m.thrusterButton, 9);
    EXPECT_EQ(rig.object().player, 2);
    EXPECT_EQ(rig.m.halted, 0);
    EXPECT_EQ(rig.m.rotationAccumulator, 0u);
    EXPECT_EQ(rig.m.thrustRequest, 0);
    EXPECT_EQ(rig.m.turnLeftRequest, 0);
    EXPECT_EQ(rig.m.turnRightRequest, 0);
}

TEST(Initialise, AnEmptyMaskIsPassedOnAndTheAnswerUsedAsItComes) {
    Rig rig;
    rig.settings.initialDirections = 0;
    rig.settings.initialSpeed = 5;
    rig.m.Initialise(&rig.settings, &rig.object());
    ASSERT_EQ(rig.host.calls().size(), 2u);
    EXPECT_EQ(rig.host.calls()[0].arguments, std::vector<int32_t>{0});
    EXPECT_EQ(rig.object().direction, 0);  // what the stand-in answers for no bits
    EXPECT_EQ(rig.m.vx, 5.0);
}

// The instance keeps a pointer to its settings but reads them only while
// Initialise runs: frames after the settings are gone behave the same.
TEST(Initialise, FramesNeverReadTheSettingsAgain) {
    Rig kept;
    kept.Start();
    kept.HoldInput(kInputLeft | kInputUp);

    StandInHost host;
    auto* settings = new MovementSettings;
    MovementInstance m;
    m.Initialise(settings, &host.object());
    settings->Destroy();  // the sanitizer build would catch a later read
    host.SetInput(0, kInputLeft | kInputUp);

    for (int frame = 0; frame < 12; ++frame) {
        kept.Step();
        m.StepFrame(&host.object());
    }
    uint8_t a[104];
    uint8_t b[104];
    EncodeMotionState(kept.m, a);
    EncodeMotionState(m, b);
    EXPECT_EQ(0, std::memcmp(a, b, sizeof a));
    EXPECT_EQ(host.object().direction, kept.object().direction);
    EXPECT_EQ(host.object().direction, 9);
}
