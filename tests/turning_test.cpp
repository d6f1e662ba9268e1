// Turning pays any credit in constant time; these tests hold it to the plain
// pass-by-pass loop (tests/reference/reference_model.cpp) for every kind of start.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "test_rig.h"
#include "tests/reference/reference_model.h"

using torvane::PayTurns;
using torvane::TurnState;

namespace {

// The members stand in the order the brace-written tables below rely on: credit, start state, left
// held, right held. The credit is unsigned, so a negative rotation speed appears here as its
// 32-bit wrap.
struct TurnCase {
    uint32_t credit;
    TurnState start;
    bool left, right;
};

std::ostream& operator<<(std::ostream& out, const TurnCase& c) {
    return out << "credit " << c.credit << ", direction " << c.start.direction << ", accumulator "
               << c.start.accumulator << ", requests L" << c.start.turnLeftRequest << " R" << c.start.turnRightRequest
               << ", held " << (c.left ? "L" : "") << (c.right ? "R" : "");
}

// Both functions change the state they are given, so each gets its own copy of the start. The
// checks are EXPECT, not ASSERT: one differing case shows all four fields at once, each with the
// inputs that led to it.
void ExpectSameAsReference(const TurnCase& c) {
    TurnState fast = c.start;
    TurnState slow = c.start;
    PayTurns(&fast, c.credit, c.left, c.right);
    ReferencePayTurns(&slow, c.credit, c.left, c.right);
    EXPECT_EQ(fast.direction, slow.direction) << c;
    EXPECT_EQ(fast.accumulator, slow.accumulator) << c;
    EXPECT_EQ(fast.turnLeftRequest, slow.turnLeftRequest) << c;
    EXPECT_EQ(fast.turnRightRequest, slow.turnRightRequest) << c;
}

// Small directions on both sides of 0 and of 32, larger ones of either sign, and the two ends of
// int32_t with neighbours 1 and 31 away, where stepping can wrap.
const int32_t kStartDirections[] = {0,         8,         31,        32,            40,           -1,
                               -5,        1000,      -1000,     INT32_MAX,     INT32_MIN,    INT32_MAX - 1,
                               INT32_MIN + 1, INT32_MAX - 31, INT32_MIN + 31};

const bool kHeld[][2] = {{false, false}, {true, false}, {false, true}, {true, true}};

}  // namespace

// Every combination of start with small and middling credits.
TEST(Turning, MatchesTheLoopForEveryKindOfStart) {
    // A pass costs 100, so the credits sit around its multiples: from an empty accumulator 99 pays
    // nothing, 100 and 101 pay one pass, and 3199 and 3200 pay 31 and 32.
    const uint32_t credits[] = {0, 1, 99, 100, 101, 250, 3199, 3200, 12345};
    // What is left from earlier frames counts towards a pass: 99 with a credit of 1 pays exactly
    // one, while 50 with a credit of 99 pays one and leaves 49.
    const uint32_t accumulators[] = {0, 50, 99};
    // The loops make 6480 cases. The request count runs from 0 to 3 and is split into bits, bit 0
    // for left and bit 1 for right, which gives none, either and both.
    for (uint32_t credit : credits)
        for (int32_t direction : kStartDirections)
            for (const auto& held : kHeld)
                for (int requests = 0; requests < 4; ++requests)
                    for (uint32_t accumulator : accumulators)
                        ExpectSameAsReference({credit,
                                               {direction, accumulator, requests & 1, requests >> 1},
                                               held[0],
                                               held[1]});
}

// A handful of the biggest credits, up to 42,949,672 passes in one call; the
// reference loop takes a moment for each.
TEST(Turning, MatchesTheLoopForHugeCredits) {
    // Negative speeds are written as the credits they become. For 0xFFFFFF9C the start of 37 does
    // not wrap: 37 + 4,294,967,196 is 4,294,967,233, which is 42,949,672 passes with 33 left over.
    const TurnCase cases[] = {
        {0xFFFFFFFFu, {INT32_MAX, 0, 0, 0}, true, false},    // wraps to INT32_MIN, climbs for ever
        {0xFFFFFFFFu, {INT32_MIN, 0, 0, 0}, false, true},    // wraps to INT32_MAX, falls by one a pass
        {0xFFFFFFFFu, {INT32_MIN + 1, 0, 0, 1}, true, false},
        {0xFFFFFFFFu, {INT32_MAX - 1, 0, 1, 0}, false, true},
        {0xFFFFFFFFu, {40, 0, 0, 0}, true, true},
        {0xFFFFFFFFu, {INT32_MAX, 0, 0, 0}, true, true},     // a fixed point of both steps
        {0xFFFFFF9Cu, {-1000, 37, 1, 0}, false, true},       // rotation speed -100
        {0xFFFFFFF6u, {8, 0, 0, 0}, true, false},             // rotation speed -10
        {0x80000000u, {1000, 0, 1, 1}, false, false},
        {0xFFFFFFFFu, {5, 99, 0, 0}, true, false},           // 99 + credit wraps to 98: no pass
    };
    for (const TurnCase& c : cases) ExpectSameAsReference(c);
}

TEST(Turning, MatchesTheLoopOnARandomSweep) {
    // The seed is fixed and the values are cut with %, not with a standard distribution, whose
    // results may differ between libraries. A failing case therefore comes back on every run.
    std::mt19937 random(20240611);
    // Purely random directions would seldom land near the places where turning changes its
    // behaviour, so five of the six choices stay close to 0, 32 or an end of int32_t.
    auto pickDirection = [&random]() -> int32_t {
        const uint32_t r = random();
        switch (r % 6) {
            // A second draw, because r is known to be a multiple of 6 here and would leave out
            // most directions.
            case 0: return static_cast<int32_t>(random());
            case 1: return INT32_MAX - static_cast<int32_t>(r % 4000);
            case 2: return INT32_MIN + static_cast<int32_t>(r % 4000);
            case 3: return static_cast<int32_t>(r % 64) - 16;
            case 4: return 32 + static_cast<int32_t>(r % 4000);
            default: return -static_cast<int32_t>(r % 4000);
        }
    };
    for (int i = 0; i < 3000; ++i) {
        TurnCase c;
        // Below 400,000, so the reference loop makes at most about 4000 passes a case. It is drawn
        // before the accumulator because the wrapping one is chosen from it: for a credit of 10
        // that is 0xFFFFFFF6 or more, and the sum comes round to 0 to 9.
        c.credit = random() % 400000;
        c.start.direction = pickDirection();
        c.start.accumulator = random() % 100;
        // Now and then an accumulator that the credit wraps past 2^32.
        if (c.credit > 0 && random() % 8 == 0) c.start.accumulator = 0xFFFFFFFFu - random() % c.credit;
        c.start.turnLeftRequest = random() % 3 == 0;
        c.start.turnRightRequest = random() % 3 == 0;
        c.left = random() % 2 == 0;
        c.right = random() % 2 == 0;
        ExpectSameAsReference(c);
        // A failed EXPECT does not leave the loop by itself; stopping here keeps the log to the
        // first case that differs.
        if (HasFailure()) break;
    }
}

// The same through StepFrame, where the credit comes from the rotation speed,
// possibly negative, possibly scaled by a huge coefficient.
TEST(Turning, FramesTurnLikeTheLoopForAnyRotationSpeed) {
    struct Case {
        const char* what;
        int32_t rotationSpeed;
        double coefficient;  // 0: time scaling off
        int32_t direction;
        uint8_t input;
        int32_t requests;  // bit 0 left, bit 1 right
    };
    // Every row starts with 42 in the accumulator. A speed of -1 is a credit of 0xFFFFFFFF, and
    // the sum wraps to 41, too little for a pass; 0x7FFFFFFF gives 21,474,836 passes and leaves
    // 89.
    const Case cases[] = {
        {"-1, left", -1, 0, 8, kInputLeft, 0},
        {"-1, right from INT32_MIN", -1, 0, INT32_MIN, kInputRight, 0},
        {"0x7FFFFFFF, right from 40", 0x7FFFFFFF, 0, 40, kInputRight, 0},
        {"0x7FFFFFFF, both from -5", 0x7FFFFFFF, 0, -5, kInputLeft | kInputRight, 0},
        {"-1, up only with a right request", -1, 0, 1000, kInputUp, 2},
        {"250 x 1e7", 250, 1e7, 8, kInputLeft, 0},
        {"10 x -1", 10, -1.0, 8, kInputRight, 0},
        {"250 x 1e300: out of range, no credit", 250, 1e300, 8, kInputLeft, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        // The speed has to be set before StartStill, which initialises the instance from the
        // settings. The direction, accumulator and requests are set after it, so that initialising
        // cannot replace them.
        rig.settings.rotationSpeed = c.rotationSpeed;
        rig.StartStill();
        if (c.coefficient != 0) rig.host.SetTimeScaling(true, c.coefficient);
        rig.object().direction = c.direction;
        rig.m.rotationAccumulator = 42;
        rig.m.turnLeftRequest = c.requests & 1;
        rig.m.turnRightRequest = c.requests >> 1;
        rig.HoldInput(c.input);

        TurnState expected = {c.direction, 42, c.requests & 1, c.requests >> 1};
        const double scaled = static_cast<double>(c.rotationSpeed) * c.coefficient;
        // The scaled speed goes through int64_t because converting a negative or too large double
        // straight to uint32_t is undefined. The bounds lie just inside the int64_t range; then
        // the low 32 bits are kept, so -10.0 becomes 0xFFFFFFF6.
        const uint32_t credit = c.coefficient == 0                               ? static_cast<uint32_t>(c.rotationSpeed)
                                : (scaled > -9.2e18 && scaled < 9.2e18) ? static_cast<uint32_t>(static_cast<int64_t>(scaled))
                                                                        : 0u;
        ReferencePayTurns(&expected, credit, (c.input & kInputLeft) != 0, (c.input & kInputRight) != 0);

        rig.Step();
        EXPECT_EQ(rig.object().direction, expected.direction);
        EXPECT_EQ(rig.m.rotationAccumulator, expected.accumulator);
        EXPECT_EQ(rig.m.turnLeftRequest, expected.turnLeftRequest);
        EXPECT_EQ(rig.m.turnRightRequest, expected.turnRightRequest);
    }
}

TEST(Turning, ARequestWaitsWhileTheRotationSpeedIsZero) {
    Rig rig;
    rig.settings.rotationSpeed = 0;
    rig.StartStill();
    // Code 8 leaves a right request and code 9, used in the next test, a left one.
    rig.Control(8);
    rig.Steps(50);
    EXPECT_EQ(rig.object().direction, 8);
    EXPECT_EQ(rig.m.turnRightRequest, 1);
    // Exactly the price of one pass, so the next frame pays the waiting request and nothing more.
    rig.m.ApplyRotationSpeed(&rig.object(), 100);
    rig.Step();
    EXPECT_EQ(rig.object().direction, 7);
    EXPECT_EQ(rig.m.turnRightRequest, 0);
    rig.Steps(3);  // the request was one step; nothing is held
    EXPECT_EQ(rig.object().direction, 7);
}

// At 50 a frame the first step leaves both requests standing and the second reaches 100. That
// single pass uses up both, and the direction ends at the 8 it started from.
TEST(Turning, BothRequestsTogetherCancelAndClear) {
    Rig rig;
    rig.settings.rotationSpeed = 50;
    rig.StartStill();
    rig.Control(8);
    rig.Control(9);
    rig.Step();
    EXPECT_EQ(rig.m.turnLeftRequest, 1);  // 50 units: not paid yet
    rig.Step();
    EXPECT_EQ(rig.object().direction, 8);
    EXPECT_EQ(rig.m.turnLeftRequest, 0);
    EXPECT_EQ(rig.m.turnRightRequest, 0);
}
