// The reductions of arguments from 256 up (argument_reduction.h has the small one).
#include "math/argument_reduction.h"

#include <stdint.h>

#include "math/derive/reduction_constants.h"
#include "math/double_bits.h"

namespace movement_math {

// x - n pi/32 with pi/32 = hi + lo + lo2 (159 bits): n < 2^33 is exact in a
// double, n hi and n lo are exact as two doubles each (Dekker's product), and
// every difference is exact but the last product's rounding, below 2^-130.
ReducedAngle ReduceMedium(double x) {
    using namespace derived;
    const double shifted = x * kInvPi32 + kRoundingShift;
    const double n = shifted - kRoundingShift;
    const uint32_t index = static_cast<uint32_t>(BitsOf(shifted)) & 63;
    const DoubleDouble first = TwoProduct(n, kPi32Hi);
    const DoubleDouble second = TwoProduct(n, kPi32Lo);
    const double a = x - first.hi;  // exact: x and first.hi are within a factor of two
    const DoubleDouble b = TwoSum(a, -first.lo);
    const DoubleDouble c = TwoSum(b.hi, -second.hi);
    const double tail = ((b.lo + c.lo) - second.lo) - n * kPi32Lo2;
    const DoubleDouble r = FastTwoSum(c.hi, tail);
    return {index, r.hi, r.lo};
}

ReducedAngle ReduceBeyondSmall(double x, uint64_t magnitudeBits) {
    return magnitudeBits < kMediumReductionLimitBits ? ReduceMedium(x) : ReduceLarge(x);
}

}  // namespace movement_math
