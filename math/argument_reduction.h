// Argument reduction for sin and cos: x = n pi/32 + r (mod 2 pi), with r kept to
// about 106 bits as hi + lo and |r| <= pi/64 (to within a few units of r's last place).
// Below 256, Cody and Waite's method with pi/32 in three parts; below 2^29 (every
// int32 direction's angle), n times pi/32 to 159 bits in exact two-double
// products; above, Payne and Hanek's: the exact product of x's significand with
// the bits of 2/pi that matter, so no finite double loses accuracy however large.
#pragma once
#include <stdint.h>

#include "math/derive/reduction_constants.h"
#include "math/double_bits.h"

namespace movement_math {

struct ReducedAngle {
    uint32_t n;  // the multiple of pi/32, mod 64
    double hi;   // r = hi + lo
    double lo;
};

// |x| below this takes the Cody and Waite path: then |n| < 2^12, as it needs.
inline constexpr uint64_t kSmallReductionLimitBits = 0x4070000000000000ull;  // 256.0
// |x| below this takes the two-double path: then |n| < 2^33, and n times pi/32's
// 159 bits leaves an error below 2^-130, far under the smallest |r| there (2^-59).
inline constexpr uint64_t kMediumReductionLimitBits = 0x41c0000000000000ull;  // 2^29

// Adding 1.5 * 2^52 rounds a double below 2^51 in magnitude to an integer, which
// then sits in the low bits of the sum (two's complement when negative).
inline constexpr double kRoundingShift = 0x1.8p52;

constexpr ReducedAngle ReduceSmall(double x) {
    using namespace derived;
    const double shifted = x * kInvPi32 + kRoundingShift;
    const double n = shifted - kRoundingShift;
    const uint32_t index = static_cast<uint32_t>(BitsOf(shifted)) & 63;
    // x and n * part1 are within a factor of two and the product is exact, so the
    // first difference is exact; the second part's product is exact too. The
    // third product (below 2^-74) joins the low part: hi + lo need not be
    // normalised, only their sum exact, as the sine and cosine use lo linearly.
    const double first = x - n * kPi32Part1;
    const DoubleDouble second = TwoSum(first, -(n * kPi32Part2));
    return {index, second.hi, second.lo - n * kPi32Part3};
}

// For 256 <= |x| < infinity: the two-double path below 2^29, Payne and Hanek's above.
ReducedAngle ReduceBeyondSmall(double x, uint64_t magnitudeBits);
ReducedAngle ReduceMedium(double x);  // correct for |x| < 2^29
ReducedAngle ReduceLarge(double x);   // correct for 2 <= |x| < infinity

// The rebuild angle and everything below 256 stay inline (and can be evaluated
// in constant expressions), the rest is a call.
constexpr ReducedAngle Reduce(double x, uint64_t magnitudeBits) {
    if (magnitudeBits < kSmallReductionLimitBits) return ReduceSmall(x);
    return ReduceBeyondSmall(x, magnitudeBits);
}

}  // namespace movement_math
