// modf by the bits of the double: the integral part is x with the significand's
// fraction bits cleared, so both results are exact and signed like x.
#include <stdint.h>

#include "math/double_bits.h"
#include "math/movement_math.h"

namespace movement_math {

double Modf(double x, double* whole) {
    const uint64_t bits = BitsOf(x);
    const uint64_t signedZero = bits & kSignBit;
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    if (exponent < 0) {  // |x| < 1, zeros and subnormals included
        *whole = DoubleOf(signedZero);
        return x;
    }
    if (exponent >= 52) {  // already an integer, or infinity or NaN
        if (exponent == 1024 && (bits & kFractionMask) != 0) {
            *whole = QuietNaN(x);
            return QuietNaN(x);
        }
        *whole = x;
        return DoubleOf(signedZero);
    }
    const uint64_t fractionBits = kFractionMask >> exponent;
    *whole = DoubleOf(bits & ~fractionBits);
    if ((bits & fractionBits) == 0) return DoubleOf(signedZero);
    return x - *whole;  // exact: both share x's exponent
}

}  // namespace movement_math
