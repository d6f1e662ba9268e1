// The movement's own sin, cos, acos and modf: C's special values, the hard points
// of argument reduction, a random sample of each region against the 113-bit
// reference (the long sweep is scripts/math-accuracy.sh), and modf's exact split.
#include <gtest/gtest.h>
#include <stdint.h>

#include "math/accuracy/quad_reference.h"
#include "math/accuracy/split_mix64.h"
#include "math/argument_reduction.h"
#include "math/derive/hard_points.h"
#include "math/double_bits.h"
#include "math/movement_math.h"

namespace {

using namespace movement_math;
using movement_math::accuracy::UlpError;

// Correct rounding alone allows an error of up to 0.5 ulp, so this bound leaves 0.05 ulp for
// everything else in the computation.
constexpr double kAimUlps = 0.55;

// The quiet NaN with a clear sign and no payload. Results are compared as bits, so a NaN with the
// sign bit set, which x86 hardware produces for invalid operations, would not match it.
constexpr uint64_t kDefaultNaN = 0x7ff8000000000000ull;
const double kInf = DoubleOf(0x7ff0000000000000ull);
const double kSignalingNaN = DoubleOf(0x7ff0000000000123ull);   // quiets to ...8000000000123
const double kNegativeNaN = DoubleOf(0xfff8000000000456ull);

// Every special argument's result, as bits: the same on every platform, NaNs included.
struct SpecialCase {
    const char* what;
    double (*function)(double);
    double x;
    uint64_t expected;
};

// SinCos returns a pair, so these two adapters give each half the one-argument signature that
// SpecialCase::function needs.
double SinOfPair(double x) { return SinCos(x).sin; }
double CosOfPair(double x) { return SinCos(x).cos; }

TEST(MovementMath, SpecialValuesGiveCsResultsWithTheSameBitsEverywhere) {
    const double tiny = DoubleOf(1);  // the smallest subnormal
    // The two cosine cases near 2^-27 and 2^-26 follow from cos x being about 1 - x^2/2. The first
    // loses about 2^-55, less than half the 2^-53 spacing below 1, and rounds to 1; the second
    // loses about 2^-53 and lands on the next double down.
    const SpecialCase cases[] = {
        {"sin(+0)", Sin, 0.0, 0},
        {"sin(-0)", Sin, -0.0, 0x8000000000000000ull},
        {"sin(smallest subnormal)", Sin, tiny, 1},
        {"sin(-1e-10) rounds to its argument", Sin, -1e-10, BitsOf(-1e-10)},
        {"sin(+inf)", Sin, kInf, kDefaultNaN},
        {"sin(-inf)", Sin, -kInf, kDefaultNaN},
        {"sin(signaling NaN) is quieted", Sin, kSignalingNaN, 0x7ff8000000000123ull},
        {"sin(negative NaN) keeps sign and payload", Sin, kNegativeNaN, 0xfff8000000000456ull},
        {"cos(+0)", Cos, 0.0, BitsOf(1.0)},
        {"cos(-0)", Cos, -0.0, BitsOf(1.0)},
        {"cos(1e-10)", Cos, 1e-10, BitsOf(1.0)},
        {"cos(2^-27 (1 - 2^-53)) rounds to 1", Cos, DoubleOf(BitsOf(0x1p-27) - 1), BitsOf(1.0)},
        {"cos(2^-26 (1 - 2^-53)) rounds below 1", Cos, DoubleOf(BitsOf(0x1p-26) - 1), BitsOf(1.0) - 1},
        {"cos(-inf)", Cos, -kInf, kDefaultNaN},
        {"cos(NaN)", Cos, kSignalingNaN, 0x7ff8000000000123ull},
        {"SinCos(-0).sin", SinOfPair, -0.0, 0x8000000000000000ull},
        {"SinCos(-0).cos", CosOfPair, -0.0, BitsOf(1.0)},
        {"SinCos(+inf).sin", SinOfPair, kInf, kDefaultNaN},
        {"SinCos(+inf).cos", CosOfPair, kInf, kDefaultNaN},
        {"SinCos(NaN).cos", CosOfPair, kNegativeNaN, 0xfff8000000000456ull},
        {"acos(1) = +0", Acos, 1.0, 0},
        {"acos(-1) = pi", Acos, -1.0, BitsOf(3.141592653589793)},
        {"acos(+0) = pi/2", Acos, 0.0, BitsOf(1.5707963267948966)},
        {"acos(-0) = pi/2", Acos, -0.0, BitsOf(1.5707963267948966)},
        {"acos(smallest subnormal)", Acos, tiny, BitsOf(1.5707963267948966)},
        {"acos(0.5) = pi/3", Acos, 0.5, BitsOf(1.0471975511965979)},
        {"acos(-0.5) = 2 pi/3", Acos, -0.5, BitsOf(2.0943951023931957)},
        {"acos(1 - 2^-53) = 2^-26", Acos, DoubleOf(BitsOf(1.0) - 1), BitsOf(0x1p-26)},
        {"acos(next above 1)", Acos, DoubleOf(BitsOf(1.0) + 1), kDefaultNaN},
        {"acos(next below -1)", Acos, -DoubleOf(BitsOf(1.0) + 1), kDefaultNaN},
        {"acos(2)", Acos, 2.0, kDefaultNaN},
        {"acos(-inf)", Acos, -kInf, kDefaultNaN},
        {"acos(NaN)", Acos, kSignalingNaN, 0x7ff8000000000123ull},
    };
    // Comparing bits is what makes the zero and NaN rows meaningful: with ==, -0 would pass for +0
    // and a NaN would not equal even itself.
    for (const SpecialCase& c : cases) {
        EXPECT_EQ(BitsOf(c.function(c.x)), c.expected) << c.what;
    }
}

// The error of got in ulps of the value hi + lo (106 bits), for got near hi.
double UlpErrorAgainst(double got, double hi, double lo) {
    // This is the biased exponent field, without the sign: 1023 for hi = 1.0.
    int exponent = static_cast<int>((BitsOf(hi) >> 52) & 0x7ff);
    // When hi is a power of two and the value lies below it, the ulp is half hi's.
    const bool powerOfTwo = (BitsOf(hi) & 0x000fffffffffffffull) == 0;
    // Opposite signs mean that lo pulls the value towards zero, into the binade below hi. With hi
    // = 1.0 and a negative lo the field drops from 1023 to 1022, and the ulp from 2^-52 to 2^-53.
    if (powerOfTwo && lo != 0 && (lo < 0) != (hi < 0)) exponent -= 1;
    // Builds a power of two by writing its exponent field directly: 1023 - 52 = 971 encodes 2^-52.
    // A field of 52 or less falls back to 1, so the divisor is never zero.
    const double ulp = DoubleOf(static_cast<uint64_t>(exponent > 52 ? exponent - 52 : 1) << 52);
    // The order matters: hi + lo formed first would round back to hi and lose the digits that lo
    // carries.
    const double error = (got - hi) - lo;  // got - hi is exact this close
    return (error < 0 ? -error : error) / ulp;
}

TEST(MovementMath, SinAndCosAtTheHardestPointsOfArgumentReduction) {
    for (const auto& p : derived::kHardPoints) {
        // Sine is odd and cosine even, so a negated argument negates both parts of the sine's
        // reference and leaves the cosine's as they are.
        for (const double sign : {1.0, -1.0}) {
            const double x = sign * p.x;
            const double s = Sin(x);
            const double c = Cos(x);
            EXPECT_LE(UlpErrorAgainst(s, sign * p.sinHi, sign * p.sinLo), kAimUlps) << "sin(" << x << ")";
            EXPECT_LE(UlpErrorAgainst(c, p.cosHi, p.cosLo), kAimUlps) << "cos(" << x << ")";
            const SinCosPair both = SinCos(x);
            // SinCos must match the separate calls bit for bit, not merely within the ulp bound,
            // so callers can swap one for the other without changing a result.
            EXPECT_EQ(BitsOf(both.sin), BitsOf(s)) << x;
            EXPECT_EQ(BitsOf(both.cos), BitsOf(c)) << x;
        }
    }
}

// A short random sample of each region the movement uses; scripts/math-accuracy.sh
// runs a million per region.
using Random = movement_math::accuracy::SplitMix64;

constexpr int kSamples = 20000;

TEST(MovementMath, SinAndCosOfTheMovementsAnglesAgainstTheReference) {
    // The fixed seed gives the same arguments on every run, so a failure can be repeated.
    Random random{1};
    struct Region {
        const char* name;
        double low;
        double high;
    };
    // A doubled direction is at most 2^31 in size, so its angle is at most 2^31 x 3.14159265359 /
    // 32, about 2.1e8. The bounds of 4.3e8 contain that with room to spare.
    const Region regions[] = {
        {"rebuild angle", 0, 6.283185307},
        {"direction angles", -4.3e8, 4.3e8},
        {"one turn either side", -6.3, 6.3},
    };
    for (const Region& region : regions) {
        double worstSin = 0;
        double worstCos = 0;
        for (int i = 0; i < kSamples; ++i) {
            const double x = random.Between(region.low, region.high);
            const double s = Sin(x);
            const double c = Cos(x);
            // Only the worst error is kept, so a region over the bound gives one failure for each
            // function instead of one for each sample. The bit comparisons below stop the test at
            // the first mismatch.
            worstSin = std::max(worstSin, UlpError(s, sinq(x)));
            worstCos = std::max(worstCos, UlpError(c, cosq(x)));
            const SinCosPair both = SinCos(x);
            ASSERT_EQ(BitsOf(both.sin), BitsOf(s)) << x;
            ASSERT_EQ(BitsOf(both.cos), BitsOf(c)) << x;
        }
        EXPECT_LE(worstSin, kAimUlps) << region.name;
        EXPECT_LE(worstCos, kAimUlps) << region.name;
    }
}

TEST(MovementMath, AcosOnEachOfItsBranchesAgainstTheReference) {
    Random random{2};
    // The last two ranges zoom in on the ends, where acos changes fastest. Of 20000 samples spread
    // over [0.5, 1], only about 0.04 would be expected above 0.999999.
    const double bounds[][2] = {{-1, -0.5}, {-0.5, 0.5}, {0.5, 1}, {0.999999, 1}, {-1, -0.999999}};
    for (const auto& b : bounds) {
        double worst = 0;
        for (int i = 0; i < kSamples; ++i) {
            const double x = random.Between(b[0], b[1]);
            worst = std::max(worst, UlpError(Acos(x), acosq(x)));
        }
        EXPECT_LE(worst, kAimUlps) << "acos on [" << b[0] << ", " << b[1] << "]";
    }
}

// The three reductions are independent methods; where their ranges meet they must
// find the same multiple of pi/32 and the same remainder to far below its last bit.
TEST(MovementMath, TheThreeArgumentReductionsAgreeWhereTheirRangesMeet) {
    // Two reductions to compare, and the range of argument sizes on which both are tried. The
    // bounds are positive; the loop supplies the signs.
    struct Pair {
        const char* name;
        ReducedAngle (*first)(double);
        ReducedAngle (*second)(double);
        double low;
        double high;
    };
    const Pair pairs[] = {
        {"Cody and Waite against two-double", ReduceSmall, ReduceMedium, 2, 256},
        {"two-double against Payne and Hanek", ReduceMedium, ReduceLarge, 256, 0x1p29},
        {"Cody and Waite against Payne and Hanek", ReduceSmall, ReduceLarge, 2, 256},
    };
    Random random{3};
    for (const Pair& pair : pairs) {
        int compared = 0;
        for (int i = 0; i < kSamples; ++i) {
            // Odd samples are negated, so both signs are covered equally.
            const double x = random.Between(pair.low, pair.high) * ((i & 1) ? -1 : 1);
            const ReducedAngle a = pair.first(x);
            const ReducedAngle b = pair.second(x);
            // Halfway between two multiples either is right; then the remainders differ by pi/32.
            if (a.n != b.n && std::abs(a.hi) > 0.049) continue;
            ASSERT_EQ(a.n, b.n) << pair.name << " at " << x;
            // With equal n the high parts nearly cancel, so they are subtracted first. Adding each
            // hi to its lo beforehand would round away the low bits that the 2^-105 limit is there
            // to check.
            const double difference = (a.hi - b.hi) + (a.lo - b.lo);
            ASSERT_LE(std::abs(difference), 0x1p-105) << pair.name << " at " << x;
            ++compared;
        }
        // At most 9 of the 20000 samples may be skipped as ties; otherwise the test could pass
        // having compared almost nothing.
        EXPECT_GT(compared, kSamples - 10) << pair.name;
    }
}

TEST(MovementMath, ModfSplitsExactlyWithTheArgumentsSign) {
    struct Case {
        double x;
        double fraction;
        double whole;
    };
    const double nan = DoubleOf(kDefaultNaN);
    // 0x1.fffffffffffffp+51 is 2^52 - 0.5, the largest double with a fraction: it splits into 0.5
    // and 2^52 - 1. From 2^52 up every double is whole, so the fraction is a zero with the
    // argument's sign, as it is for the infinities.
    const Case cases[] = {
        {3.75, 0.75, 3.0},
        {-3.75, -0.75, -3.0},
        {0.5, 0.5, 0.0},
        {-0.5, -0.5, -0.0},
        {-0.0, -0.0, -0.0},
        {DoubleOf(1), DoubleOf(1), 0.0},
        {5.0, 0.0, 5.0},
        {-5.0, -0.0, -5.0},
        {1.0, 0.0, 1.0},
        {0x1.fffffffffffffp-1, 0x1.fffffffffffffp-1, 0.0},
        {0x1.fffffffffffffp+51, 0.5, 0x1.ffffffffffffep+51},
        {-1234567.890625, -0.890625, -1234567.0},
        {0x1p52 + 1, 0.0, 0x1p52 + 1},
        {-0x1p60, -0.0, -0x1p60},
        {kInf, 0.0, kInf},
        {-kInf, -0.0, -kInf},
        {nan, nan, nan},
    };
    for (const Case& c : cases) {
        // No case expects 99, so a Modf that failed to store the whole part would be caught.
        double whole = 99;
        const double fraction = Modf(c.x, &whole);
        EXPECT_EQ(BitsOf(fraction), BitsOf(c.fraction)) << c.x;
        EXPECT_EQ(BitsOf(whole), BitsOf(c.whole)) << c.x;
    }
    double whole = 0;
    // Both outputs must carry the NaN with its quiet bit set and its payload 0x123 kept.
    EXPECT_EQ(BitsOf(Modf(kSignalingNaN, &whole)), 0x7ff8000000000123ull);
    EXPECT_EQ(BitsOf(whole), 0x7ff8000000000123ull);
}

}  // namespace
