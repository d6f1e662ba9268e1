// acos from one polynomial for asin on [0, 1/2] (Muller, "Elementary Functions",
// and Cody and Waite's split of the interval):
//   |x| <= 1/2:  acos x = pi/2 - asin x
//   |x| >  1/2:  acos |x| = 2 asin s, s = sqrt((1 - |x|) / 2), and acos(-|x|) = pi - that.
// The leading subtraction and s itself are carried to about 106 bits, so only the
// polynomial's small correction term (at most a twentieth of the result) rounds.
#include <stdint.h>

#include "math/derive/polynomial_coefficients.h"
#include "math/derive/reduction_constants.h"
#include "math/double_bits.h"
#include "math/movement_math.h"

namespace movement_math {
namespace {

constexpr uint64_t kHalfBits = 0x3fe0000000000000ull;  // 0.5
constexpr uint64_t kOneBits = 0x3ff0000000000000ull;   // 1.0

// (asin(s) - s) / s^3 = a0 + z AsinTail(z) for z = s^2 in [0, 1/4]. Estrin's
// scheme: the same operations as Horner's, fewer of them in a row.
double AsinTail(double z) {
    const double* a = derived::kAsinCoefficients;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double z8 = z4 * z4;
    const double q0 = (a[1] + a[2] * z) + (a[3] + a[4] * z) * z2;
    const double q1 = (a[5] + a[6] * z) + (a[7] + a[8] * z) * z2;
    const double q2 = (a[9] + a[10] * z) + (a[11] + a[12] * z) * z2;
    return (q0 + q1 * z4) + q2 * z8;
}

double AsinPolynomial(double z) { return derived::kAsinCoefficients[0] + z * AsinTail(z); }

}  // namespace

double Acos(double x) {
    using namespace derived;
    const uint64_t magnitude = MagnitudeBits(x);
    if (magnitude > kOneBits) {
        return magnitude > kExponentMask ? QuietNaN(x) : DefaultNaN();
    }
    if (magnitude <= kHalfBits) {
        const double z = x * x;
        const double asinMinusX = x * z * AsinPolynomial(z);
        const DoubleDouble lead = FastTwoSum(kHalfPiHi, -x);
        return lead.hi + ((lead.lo + kHalfPiLo) - asinMinusX);
    }
    if (magnitude == kOneBits) return x > 0 ? 0.0 : kPiHi;

    const double z = (1.0 - DoubleOf(magnitude)) * 0.5;  // exact
    const double s = __builtin_sqrt(z);                   // the IEEE square root
    // s + sLo = sqrt(z) to about 106 bits: z - s^2 is exact in two doubles.
    const DoubleDouble square = TwoProduct(s, s);
    const double sLo = ((z - square.hi) - square.lo) / (s + s);
    // asin(s) - s = s z (a0 + z q(z)): its leading term s z a0 reaches a twentieth
    // of the result, so it is formed exactly and added to s exactly.
    const DoubleDouble sz = TwoProduct(s, z);
    const DoubleDouble leading = TwoProduct(sz.hi, derived::kAsinCoefficients[0]);
    const double zTail = z * AsinTail(z);
    const double rest = sz.hi * zTail;
    // s + sLo, not s, is the argument: sLo carries its share of the polynomial too.
    const double sLoShare = sLo * (z * (derived::kAsinCoefficients[0] + zTail));
    const DoubleDouble half = FastTwoSum(s, leading.hi);  // acos|x| / 2 = half + tail
    const double tail =
        half.lo + ((sLo + sLoShare) + (leading.lo + (sz.lo * derived::kAsinCoefficients[0] + rest)));
    if (x > 0) return 2.0 * (half.hi + tail);
    const DoubleDouble lead = FastTwoSum(kPiHi, -2.0 * half.hi);
    return lead.hi + ((lead.lo + kPiLo) - 2.0 * tail);
}

}  // namespace movement_math
