// The operations the host calls between frames: placing, halting, bouncing and
// reversing, the four setters and the four queries.
#include <gtest/gtest.h>

#include <cmath>

#include "test_rig.h"

namespace {

// One placing call and what it must leave behind. The expected positions differ because the object
// holds a cut-down integer, while the instance keeps the full value with its fraction.
struct Placement {
    const char* what;
    double oldX, oldY;
    void (*place)(Rig&);
    int32_t objectX, objectY;  // in the object after the call
    double newX, newY;         // inside after the call
};

}  // namespace

TEST(Operations, PlacingKeepsTheSubPixelFraction) {
    // The new inside position is the requested one plus the signed fraction of the old: 12.75
    // gives 100 + 0.75, and -3.25 gives 100 - 0.25 = 99.75. The object gets the low 16 bits read
    // as signed, so 70000 becomes 70000 - 65536 = 4464 and 40000 becomes -25536, while the inside
    // value stays uncut.
    const Placement cases[] = {
        {"PlaceAt(100, 50) from (12.75, 7.5)", 12.75, 7.5, [](Rig& r) { r.m.PlaceAt(&r.object(), 100, 50); }, 100, 50,
         100.75, 50.5},
        {"PlaceAtX(100) from -3.25", -3.25, 2.5, [](Rig& r) { r.m.PlaceAtX(&r.object(), 100); }, 100, -1, 99.75, 2.5},
        {"PlaceAtX(70000) from 0.25", 0.25, 0, [](Rig& r) { r.m.PlaceAtX(&r.object(), 70000); }, 4464, -1, 70000.25,
         0},
        {"PlaceAtY(-70000) from -0.5", 0, -0.5, [](Rig& r) { r.m.PlaceAtY(&r.object(), -70000); }, -1, -4464, 0,
         -70000.5},
        {"PlaceAtY(40000) from 7.125", 1, 7.125, [](Rig& r) { r.m.PlaceAtY(&r.object(), 40000); }, -1, -25536, 1,
         40000.125},
        {"PlaceAt(INT32_MIN, INT32_MAX) from (0.5, 0.5)", 0.5, 0.5,
         [](Rig& r) { r.m.PlaceAt(&r.object(), INT32_MIN, INT32_MAX); }, 0, -1, -2147483647.5, 2147483647.5},
        {"PlaceAt(-1, -1) from (1e6 + 0.5, -2.75)", 1e6 + 0.5, -2.75, [](Rig& r) { r.m.PlaceAt(&r.object(), -1, -1); },
         -1, -1, -0.5, -1.75},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.Start();
        rig.m.x = c.oldX;
        rig.m.y = c.oldY;
        rig.m.vx = 1.5;
        rig.m.vy = -2.5;
        // Seeding the object with -1 marks the axis a call must not touch: PlaceAtX has to leave y
        // at -1 and PlaceAtY has to leave x at -1.
        rig.object().x = -1;
        rig.object().y = -1;
        c.place(rig);
        EXPECT_EQ(rig.object().x, c.objectX);
        EXPECT_EQ(rig.object().y, c.objectY);
        EXPECT_EQ(rig.m.x, c.newX);
        EXPECT_EQ(rig.m.y, c.newY);
        EXPECT_EQ(rig.m.vx, 1.5);
        EXPECT_EQ(rig.m.vy, -2.5);
        EXPECT_TRUE(rig.host.calls().empty());
    }
}

// PlaceAtX writes 100 to the object although the inside value is 99.75. The next frame derives the
// object's position from the inside value again and drops the fraction, so the object then shows
// 99.
TEST(Operations, APlacedFractionShowsInTheNextFrame) {
    Rig rig;
    rig.StartStill();
    rig.m.x = -3.25;
    rig.m.PlaceAtX(&rig.object(), 100);
    rig.Step();
    EXPECT_EQ(rig.m.x, 99.75);
    EXPECT_EQ(rig.object().x, 99);
}

TEST(Operations, HaltAndResumeOnlySwitchTheFlag) {
    Rig rig;
    rig.Start();
    rig.Steps(3);
    const double vy = rig.m.vy;
    // The flag's value makes no difference: 0 halts just as 1 and -1 do, and halting again while
    // halted leaves the field at 1.
    for (int32_t flag : {0, 1, -1}) {
        rig.m.Halt(&rig.object(), flag);
        EXPECT_EQ(rig.m.halted, 1);
    }
    // Gravity would change vy in a running frame, so an unchanged value after two frames shows
    // that halted frames skip the velocity update.
    rig.Steps(2);
    EXPECT_EQ(rig.m.vy, vy);
    rig.m.Resume(&rig.object());
    EXPECT_EQ(rig.m.halted, 0);
    rig.Step();
    // One running frame adds the default gravity of 20, divided by 150, to vy: about 0.1333. The
    // tolerance absorbs the rounding of the sine and of the sum.
    EXPECT_NEAR(rig.m.vy, vy + 20.0 / 150, 1e-12);  // goes on with the velocity it had
}

TEST(Operations, BounceBackWithoutAFlagOnlyReverses) {
    Rig rig;
    rig.Start();
    rig.m.x = 10.25;
    rig.m.vx = 3;
    rig.m.vy = -4;
    rig.object().x = 10;
    rig.m.BounceBack(&rig.object(), 0);
    EXPECT_EQ(rig.m.vx, -3.0);
    EXPECT_EQ(rig.m.vy, 4.0);
    // The object holds 10, so 10.25 surviving here shows that the inside position is not reloaded
    // from the object when the flag is 0.
    EXPECT_EQ(rig.m.x, 10.25);
    EXPECT_EQ(rig.object().x, 10);
    EXPECT_TRUE(rig.host.calls().empty());
}

// Any nonzero flag, here 1 and -7, takes the path through the host. The velocity is reversed on
// this path too, and the host's answer replaces the position both inside and in the object.
TEST(Operations, BounceBackAsksTheHostWhereToGo) {
    struct Case {
        int32_t flag;
        int32_t answerX, answerY;
    };
    const Case cases[] = {{1, 20, 30}, {-7, -70000, 70000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        Rig rig;
        rig.Start();
        rig.host.SetBounceAnswer(c.answerX, c.answerY);
        rig.m.x = 41.75;
        rig.m.y = -12.5;
        rig.m.vx = 3;
        rig.m.vy = -4;
        rig.object().x = 41;
        rig.object().y = -12;
        // Recognisable leftovers in the two bounce fields: they reappear as the third and fourth
        // logged arguments, which shows that the call hands over these fields without clearing
        // them first.
        rig.object().bounceFirst = 1111;
        rig.object().bounceSecond = -2222;
        rig.m.BounceBack(&rig.object(), c.flag);
        // The logged out-values are what they held when the routine was called.
        const std::vector<HostCall> expected = {
            {HostRoutine::ResolveBouncePosition, 0, {41, -12, 1111, -2222, 0, 1, 0, 0}, 0}};
        EXPECT_EQ(rig.host.calls(), expected);
        // This differs from placing, where the object receives 16 bits: an answer of -70000
        // arrives as -70000, not as -4464.
        EXPECT_EQ(rig.object().x, c.answerX);  // full 32 bits, not cut
        EXPECT_EQ(rig.object().y, c.answerY);
        EXPECT_EQ(rig.m.x, static_cast<double>(c.answerX));  // fraction dropped
        EXPECT_EQ(rig.m.y, static_cast<double>(c.answerY));
        EXPECT_EQ(rig.m.vx, -3.0);
        EXPECT_EQ(rig.m.vy, 4.0);
    }
}

TEST(Operations, ReverseVelocityNegatesBothComponents) {
    Rig rig;
    rig.Start();
    rig.m.vx = 1.25;
    rig.m.vy = -0.0;
    rig.m.ReverseVelocity(&rig.object());
    EXPECT_EQ(rig.m.vx, -1.25);
    // Zero and minus zero compare equal, so the sign bit has to be looked at to see that -0.0
    // became +0.0.
    EXPECT_FALSE(std::signbit(rig.m.vy));
}

// The speed is held to 0..250, so 300 becomes 250 and -5 becomes 0. The velocity is then built
// from the object's direction and the clamped speed, not the requested one.
TEST(Operations, ApplySpeedClampsAndRebuildsTheVelocity) {
    const int32_t cases[][2] = {{300, 250}, {-5, 0}, {100, 100}, {250, 250}, {0, 0}, {INT32_MIN, 0}, {INT32_MAX, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        Rig rig;
        rig.Start();
        rig.object().direction = 4;
        // A velocity that matches no expected result, so a component left over from before the
        // call would show.
        rig.m.vx = 9;
        rig.m.vy = 9;
        rig.m.ApplySpeed(&rig.object(), c[0]);
        EXPECT_EQ(rig.object().speed, c[1]);
        EXPECT_EQ(rig.object().direction, 4);
        EXPECT_EQ(rig.m.vx, movement_math::Cos(ExpectedAngle(4)) * c[1]);
        EXPECT_EQ(rig.m.vy, movement_math::Sin(ExpectedAngle(4)) * -c[1]);
        EXPECT_EQ(rig.m.QuerySpeed(&rig.object()), c[1]);
    }
}

// The length of the velocity is kept and only its heading changes: (3, -4) has length sqrt(9 + 16)
// = 5, which is then laid along the new direction.
TEST(Operations, ApplyDirectionKeepsTheSpeedOfTheVelocity) {
    struct Case {
        double vx, vy;
        int32_t direction;
    };
    const Case cases[] = {{0, 0, 5}, {0, 0, 40}, {3, -4, 40}, {3, -4, 16}, {-6, 8, -1000}, {3, 4, INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.vx << ", " << c.vy << " -> " << c.direction);
        Rig rig;
        rig.Start();
        // A decoy: 77 matches none of the velocities, so a result built from the object's speed
        // instead of the velocity's length would fail. The call must also leave this field alone.
        rig.object().speed = 77;
        rig.m.vx = c.vx;
        rig.m.vy = c.vy;
        const double speed = std::sqrt(c.vx * c.vx + c.vy * c.vy);
        rig.m.ApplyDirection(&rig.object(), c.direction);
        EXPECT_EQ(rig.object().direction, c.direction);  // stored as given, no wrap
        EXPECT_EQ(rig.object().speed, 77);
        EXPECT_EQ(rig.m.vx, movement_math::Cos(ExpectedAngle(c.direction)) * speed);
        EXPECT_EQ(rig.m.vy, movement_math::Sin(ExpectedAngle(c.direction)) * -speed);
        // A standing object gets a new direction but no motion. Either sign of zero passes, since
        // the comparison treats them as equal.
        if (speed == 0) {
            EXPECT_EQ(rig.m.vx, 0.0);
            EXPECT_EQ(rig.m.vy, 0.0);
        }
    }
}

// These three setters share the range 0..250, so 251 becomes 250 and -1 becomes 0. Initialise
// applies no such limit, which is why a negative gravity strength can still come from the
// settings.
TEST(Operations, SettersClampToTheirRange) {
    const int32_t cases[][2] = {{-1, 0}, {0, 0}, {100, 100}, {250, 250}, {251, 250}, {INT32_MIN, 0}, {INT32_MAX, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        Rig rig;
        rig.Start();  // gravity toward 24
        rig.m.ApplyDeceleration(&rig.object(), c[0]);
        rig.m.ApplyRotationSpeed(&rig.object(), c[0]);
        rig.m.ApplyGravityStrength(&rig.object(), c[0]);
        EXPECT_EQ(rig.m.deceleration, static_cast<double>(c[1]));
        EXPECT_EQ(rig.m.rotationSpeed, c[1]);
        EXPECT_EQ(rig.m.gravityStrength, c[1]);
        EXPECT_EQ(rig.m.gravityDirection, 24);
        // A new strength has to refresh gx and gy as well. The direction stays at 24, and the
        // components are rebuilt from it with the clamped value.
        EXPECT_EQ(rig.m.gx, movement_math::Cos(ExpectedAngle(24)) * c[1]);
        EXPECT_EQ(rig.m.gy, movement_math::Sin(ExpectedAngle(24)) * -c[1]);
        EXPECT_EQ(rig.m.QueryDeceleration(&rig.object()), c[1]);
        EXPECT_EQ(rig.m.QueryGravityStrength(&rig.object()), c[1]);
    }
}

TEST(Operations, QueriesAnswerFromTheInstanceAndTheObject) {
    struct Case {
        const char* what;
        uint32_t thrustPower;
        uint32_t deceleration;
        int32_t thrust, decelerationAnswer;
    };
    // Thrust and deceleration are held as doubles read unsigned, and the queries return the low 32
    // bits as signed: 4294967295 comes back as -1, and 2^31 + 1 as INT32_MIN + 1.
    const Case cases[] = {
        {"defaults", 20, 0, 20, 0},
        {"thrust power -1", 0xFFFFFFFFu, 7, -1, 7},
        {"2^31", 0x80000000u, 0x80000001u, INT32_MIN, INT32_MIN + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.settings.thrustPower = c.thrustPower;
        rig.settings.deceleration = c.deceleration;
        rig.Start();
        EXPECT_EQ(rig.m.QueryThrust(&rig.object()), c.thrust);
        EXPECT_EQ(rig.m.QueryDeceleration(&rig.object()), c.decelerationAnswer);
        EXPECT_EQ(rig.m.QueryGravityStrength(&rig.object()), 20);
        EXPECT_EQ(rig.m.QuerySpeed(&rig.object()), 0);
    }
    Rig rig;
    rig.Start();
    // The fields are set directly to reach values that the setters would not store. 12.9 loses its
    // fraction and gives 12, and a speed of -3 is returned without being clamped.
    rig.m.thrust = 12.9;
    rig.m.deceleration = 3 * 4294967296.0 + 5.5;  // beyond 32 bits: the low 32 bits count
    rig.object().speed = -3;
    EXPECT_EQ(rig.m.QueryThrust(&rig.object()), 12);
    EXPECT_EQ(rig.m.QueryDeceleration(&rig.object()), 5);
    EXPECT_EQ(rig.m.QuerySpeed(&rig.object()), -3);
}
