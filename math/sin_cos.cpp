// sin and cos by table and short polynomials (the table method in Muller's
// "Elementary Functions", after Tang): with x = n pi/32 + r,
//   sin(x) = sin(n pi/32) cos(r) + cos(n pi/32) sin(r)
//          = S + C r + [S (cos r - 1) + C (sin r - r)],
// and cos(x) = sin(x + pi/2) uses the table 16 entries on. S + C r is formed
// exactly (C's leading 26 bits times r's), so only terms a thousandth of the
// result or less carry rounding errors, and the result is within about 0.51 ulp.
#include <stdint.h>

#include "math/argument_reduction.h"
#include "math/derive/polynomial_coefficients.h"
#include "math/derive/sin_table.h"
#include "math/double_bits.h"
#include "math/movement_math.h"

namespace movement_math {
namespace {

// Below 2^-27, sin x = x (1 - x^2/6 ...) rounds to x and cos x = 1 - x^2/2 ... to 1.
constexpr uint64_t kTinyBits = 0x3e40000000000000ull;  // 2^-27
// Clearing the low 27 bits of the significand leaves 26 significant bits.
constexpr uint64_t kTopBitsMask = ~((uint64_t{1} << 27) - 1);

// What sin and cos of x = n pi/32 + r share: r in pieces and the polynomials.
struct Remainder {
    uint32_t n;
    double hi;          // r = hi + lo
    double lo;
    double top;         // hi's leading 26 bits
    double bottom;      // hi - top, exactly
    double sinMinusR;   // sin(r) - r
    double cosMinusOne; // cos(r) - 1
};

Remainder Prepare(const ReducedAngle& r) {
    using namespace derived;
    const double z = r.hi * r.hi;
    const double top = DoubleOf(BitsOf(r.hi) & kTopBitsMask);
    const double* s = kSinCoefficients;
    const double* c = kCosCoefficients;
    return {
        r.n,
        r.hi,
        r.lo,
        top,
        r.hi - top,
        r.hi * z * (s[0] + z * (s[1] + z * s[2])),
        z * (c[0] + z * (c[1] + z * (c[2] + z * c[3]))),
    };
}

// sin(j pi/32 + r).
double SinOfSum(uint32_t j, const Remainder& r) {
    const derived::SinTableEntry& s = derived::kSinTable[j & 63];
    const derived::SinTableEntry& c = derived::kSinTable[(j + 16) & 63];
    // |S| >= sin(pi/32) > |C r| unless S = 0, as Fast2Sum needs.
    const DoubleDouble lead = FastTwoSum(s.hi, c.top * r.top);
    const double tail = (lead.lo + s.lo) + (c.top * r.bottom + c.rest * r.hi + c.hi * r.lo) +
                        (s.hi * r.cosMinusOne + c.hi * r.sinMinusR);
    return lead.hi + tail;
}

double NotFinite(double x) { return (BitsOf(x) & kFractionMask) != 0 ? QuietNaN(x) : DefaultNaN(); }

}  // namespace

double Sin(double x) {
    const uint64_t magnitude = MagnitudeBits(x);
    if (magnitude < kTinyBits) return x;
    if (magnitude >= kExponentMask) return NotFinite(x);
    const Remainder r = Prepare(Reduce(x, magnitude));
    return SinOfSum(r.n, r);
}

double Cos(double x) {
    const uint64_t magnitude = MagnitudeBits(x);
    if (magnitude < kTinyBits) return 1.0;
    if (magnitude >= kExponentMask) return NotFinite(x);
    const Remainder r = Prepare(Reduce(x, magnitude));
    return SinOfSum(r.n + 16, r);
}

SinCosPair SinCos(double x) {
    const uint64_t magnitude = MagnitudeBits(x);
    if (magnitude < kTinyBits) return {x, 1.0};
    if (magnitude >= kExponentMask) return {NotFinite(x), NotFinite(x)};
    const Remainder r = Prepare(Reduce(x, magnitude));
    return {SinOfSum(r.n, r), SinOfSum(r.n + 16, r)};
}

}  // namespace movement_math
