// sin and cos by table and short polynomials (the table method in Muller's
// "Elementary Functions", after Tang): with x = n pi/32 + r,
//   sin(x) = sin(n pi/32) cos(r) + cos(n pi/32) sin(r)
//          = S + C r + [S (cos r - 1) + C (sin r - r)],
// and cos(x) = sin(x + pi/2) uses the table 16 entries on. S + C r is formed
// exactly (C's leading 26 bits times r's), so only terms a thousandth of the
// result or less carry rounding errors, and the result is within about 0.51 ulp.
//
// Inline, so that the frame does not pay a call, and constexpr, so that a table
// filled at compile time holds the very bits a call gives: every step is one IEEE
// operation in round to nearest, which the compiler's constant evaluation
// performs exactly as the processor does. Arguments of 256 and more take the
// out-of-line reductions, which are for run time only.
#pragma once
#include <stdint.h>

#include "math/argument_reduction.h"
#include "math/derive/polynomial_coefficients.h"
#include "math/derive/sin_table.h"
#include "math/double_bits.h"
#include "math/movement_math.h"

namespace movement_math {
namespace sin_cos_detail {

// Below 2^-27, sin x = x (1 - x^2/6 ...) rounds to x and cos x = 1 - x^2/2 ... to 1.
constexpr uint64_t kTinyBits = 0x3e40000000000000ull;  // 2^-27
// Clearing the low 27 bits of the significand leaves 26 significant bits.
constexpr uint64_t kTopBitsMask = ~((uint64_t{1} << 27) - 1);

// What sin and cos of x = n pi/32 + r share: r in pieces and the polynomials.
struct Remainder {
    uint32_t n;
    double hi;          // r's leading double
    double top;         // hi's leading 26 bits
    double beyondTop;   // r - top: (hi - top) + lo
    double sinMinusR;   // sin(r) - r
    double cosMinusOne; // cos(r) - 1
};

// The polynomials by Estrin's scheme (pairs, then powers of z), which halves the
// chain of dependent operations that Horner's would make: the frame waits for it.
constexpr Remainder Prepare(const ReducedAngle& r) {
    using namespace derived;
    const double z = r.hi * r.hi;
    const double z2 = z * z;
    const double top = DoubleOf(BitsOf(r.hi) & kTopBitsMask);
    const double* s = kSinCoefficients;
    const double* c = kCosCoefficients;
    return {
        r.n,
        r.hi,
        top,
        (r.hi - top) + r.lo,  // hi - top is exact; adding lo rounds far below r's last bit
        (r.hi * z) * ((s[0] + s[1] * z) + s[2] * z2),
        z * ((c[0] + c[1] * z) + (c[2] + c[3] * z) * z2),
    };
}

// sin(j pi/32 + r).
constexpr double SinOfSum(uint32_t j, const Remainder& r) {
    const derived::SinTableEntry& s = derived::kSinTable[j & 63];
    const derived::SinTableEntry& c = derived::kSinTable[(j + 16) & 63];
    // |S| >= sin(pi/32) > |C r| unless S = 0, as Fast2Sum needs.
    const DoubleDouble lead = FastTwoSum(s.hi, c.top * r.top);
    // C r - Ctop rtop = Ctop (r - rtop) + (C - Ctop) r, the second with r's hi only.
    const double tail = (lead.lo + s.lo) + (c.top * r.beyondTop + c.rest * r.hi) +
                        (s.hi * r.cosMinusOne + c.hi * r.sinMinusR);
    return lead.hi + tail;
}

constexpr double NotFinite(double x) { return (BitsOf(x) & kFractionMask) != 0 ? QuietNaN(x) : DefaultNaN(); }

}  // namespace sin_cos_detail

constexpr double Sin(double x) {
    using namespace sin_cos_detail;
    const uint64_t magnitude = MagnitudeBits(x);
    if (magnitude < kTinyBits) return x;
    if (magnitude >= kExponentMask) return NotFinite(x);
    const Remainder r = Prepare(Reduce(x, magnitude));
    return SinOfSum(r.n, r);
}

constexpr double Cos(double x) {
    using namespace sin_cos_detail;
    const uint64_t magnitude = MagnitudeBits(x);
    if (magnitude < kTinyBits) return 1.0;
    if (magnitude >= kExponentMask) return NotFinite(x);
    const Remainder r = Prepare(Reduce(x, magnitude));
    return SinOfSum(r.n + 16, r);
}

constexpr SinCosPair SinCos(double x) {
    using namespace sin_cos_detail;
    const uint64_t magnitude = MagnitudeBits(x);
    if (magnitude < kTinyBits) return {x, 1.0};
    if (magnitude >= kExponentMask) return {NotFinite(x), NotFinite(x)};
    const Remainder r = Prepare(Reduce(x, magnitude));
    return {SinOfSum(r.n, r), SinOfSum(r.n + 16, r)};
}

}  // namespace movement_math
