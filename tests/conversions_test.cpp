// The rules every part of the movement shares: a double becoming a host integer,
// a direction becoming an angle, and a velocity becoming angle and speed.
#include <gtest/gtest.h>

#include <cmath>

#include "core/motion/direction.h"
#include "core/motion/truncation.h"
#include "test_rig.h"

using torvane::DirectionAngle;
using torvane::DirectionSinCos;
using torvane::Polar;
using torvane::ToHostCoordinate;
using torvane::ToPolar;
using torvane::TruncateToInt32;
using torvane::Vector2;
using torvane::VectorAlong;
using torvane::kDirectionSinCos;

TEST(Truncation, TruncatesToSixtyFourBitsAndKeepsTheLowThirtyTwo) {
    struct Case {
        double value;
        int32_t result;
    };
    const Case cases[] = {
        {0.0, 0},
        {-0.9, 0},
        {2.9, 2},
        {-2.9, -2},
        {2147483647.9, INT32_MAX},
        {2147483648.0, INT32_MIN},
        {4294967295.0, -1},
        {4294967296.0, 0},
        {4294967297.5, 1},
        {-2147483649.0, INT32_MAX},
        {9223372036854774784.0, -1024},  // the largest double below 2^63
        {-9223372036854774784.0, 1024},
        {9223372036854775808.0, 0},      // 2^63
        {-9223372036854775808.0, 0},     // -2^63: magnitude 2^63 is out too
        {1e300, 0},
        {INFINITY, 0},
        {-INFINITY, 0},
        {NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::setprecision(20) << c.value);
        EXPECT_EQ(TruncateToInt32(c.value), c.result);
    }
}

TEST(Truncation, HostCoordinatesKeepTheLowSixteenBitsSigned) {
    const int32_t cases[][2] = {{0, 0},          {32767, 32767}, {32768, -32768}, {40000, -25536}, {70000, 4464},
                                {-70000, -4464}, {65536, 0},     {-1, -1},        {INT32_MIN, 0},  {INT32_MAX, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(ToHostCoordinate(c[0]), c[1]);
    }
}

// The angle constant is 3.14159265359, not pi, and the doubled direction wraps
// as a signed 32-bit number.
TEST(Direction, AngleUsesTheMovementsOwnConstantAndWrapsTheDoubledDirection) {
    EXPECT_EQ(DirectionAngle(16), 3.14159265359);
    EXPECT_NE(DirectionAngle(16), 3.141592653589793);
    EXPECT_EQ(DirectionAngle(0), 0.0);
    EXPECT_EQ(DirectionAngle(INT32_MIN), 0.0);
    EXPECT_EQ(DirectionAngle(INT32_MAX), -2.0 * 3.14159265359 * 0.03125);
    EXPECT_EQ(DirectionAngle(-5), -10.0 * 3.14159265359 * 0.03125);
    const int32_t directions[] = {1, 7, 8, 24, 31, 40, 1000, -1000, 0x40000000};
    for (int32_t d : directions) {
        SCOPED_TRACE(d);
        EXPECT_EQ(DirectionAngle(d), ExpectedAngle(d));
    }
}

TEST(Direction, VectorsPointUpTheScreenForDirectionEight) {
    struct Case {
        int32_t direction;
        double x;
        double y;
    };
    const Case cases[] = {{0, 10, 0}, {8, 0, -10}, {16, -10, 0}, {24, 0, 10}, {32, 10, 0}, {4, 7.0710678, -7.0710678}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Vector2 v = VectorAlong(c.direction, 10.0);
        EXPECT_NEAR(v.x, c.x, 1e-6);
        EXPECT_NEAR(v.y, c.y, 1e-6);
        EXPECT_EQ(v.x, movement_math::Cos(ExpectedAngle(c.direction)) * 10.0);
        EXPECT_EQ(v.y, movement_math::Sin(ExpectedAngle(c.direction)) * -10.0);
    }
}

uint64_t BitsOf(double x) { return __builtin_bit_cast(uint64_t, x); }

// The thrust takes sin and cos of directions 0 to 31 from a table the compiler
// filled; it must hold exactly what the calls give at run time, or the frame would
// move differently from one that calls. The argument goes through a volatile so
// that these calls really run, not fold at compile time.
TEST(Direction, TheTableOfDirectionsHoldsTheBitsTheCallsGive) {
    for (int32_t d = 0; d < 32; ++d) {
        SCOPED_TRACE(d);
        volatile double angle = ExpectedAngle(d);
        const movement_math::SinCosPair entry = kDirectionSinCos.entry[d];
        EXPECT_EQ(BitsOf(entry.sin), BitsOf(movement_math::Sin(angle)));
        EXPECT_EQ(BitsOf(entry.cos), BitsOf(movement_math::Cos(angle)));
        const movement_math::SinCosPair looked = DirectionSinCos(d);
        EXPECT_EQ(BitsOf(looked.sin), BitsOf(entry.sin));
        EXPECT_EQ(BitsOf(looked.cos), BitsOf(entry.cos));
    }
    // Every other direction is computed from its own angle, not folded onto 0..31.
    for (int32_t d : {32, 33, -1, -32, 1000, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(d);
        volatile double angle = ExpectedAngle(d);
        const movement_math::SinCosPair unit = DirectionSinCos(d);
        EXPECT_EQ(BitsOf(unit.sin), BitsOf(movement_math::Sin(angle)));
        EXPECT_EQ(BitsOf(unit.cos), BitsOf(movement_math::Cos(angle)));
    }
}

TEST(ToPolar, AngleGrowsCounterClockwiseOnScreen) {
    struct Case {
        double vx;
        double vy;
        double angle;
        double speed;
    };
    const double fullTurn = 6.283185307;
    const Case cases[] = {
        {0.0, 0.0, 0.0, 0.0},
        {-0.0, -0.0, 0.0, 0.0},
        {3.0, -4.0, movement_math::Acos(0.6), 5.0},
        {3.0, 4.0, fullTurn - movement_math::Acos(0.6), 5.0},
        {-1.0, 0.0, movement_math::Acos(-1.0), 1.0},
        {0.0, 2.0, fullTurn - movement_math::Acos(0.0), 2.0},
        {0.0, -2.0, movement_math::Acos(0.0), 2.0},
        {1.0, 1e-300, fullTurn, 1.0},  // down, but too little to move vx / speed off 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.vx << ", " << c.vy);
        Polar polar = ToPolar(c.vx, c.vy);
        EXPECT_EQ(polar.angle, c.angle);
        EXPECT_EQ(polar.speed, c.speed);
    }
}
