// Payne and Hanek's reduction of large arguments ("Radian reduction for
// trigonometric functions", SIGNUM Newsletter 18(1), 1983), in integers so that
// it is exact: |x| = m 2^(e - 1075) with m the 53-bit significand, and
// |x| 32/pi = m 2^(e - 1071) (2/pi). Only a window of 224 bits of 2/pi matters:
// the bits before it add multiples of 64 (whole turns), the bits after it less
// than 2^-134 to the fraction, while the fraction of a double's |x| 32/pi is never
// closer than about 2^-62 to an integer.
#include <stdint.h>

#include "math/argument_reduction.h"
#include "math/derive/reduction_constants.h"
#include "math/double_bits.h"

namespace movement_math {
namespace {

constexpr int kWindowWords = 7;
constexpr int kProductWords = kWindowWords + 2;  // 53 + 224 bits fit in 288

// Bits [position, position + 64) of a little-endian array of 32-bit words.
uint64_t BitsAt(const uint32_t* words, int position) {
    const int word = position >> 5;
    const int shift = position & 31;
    const uint64_t low = words[word] | static_cast<uint64_t>(words[word + 1]) << 32;
    if (shift == 0) return low;
    return (low >> shift) | static_cast<uint64_t>(words[word + 2]) << (64 - shift);
}

// v as a double, rounded once.
double DoubleFromUint64(uint64_t v) {
    return static_cast<double>(static_cast<uint32_t>(v >> 32)) * 4294967296.0 +
           static_cast<double>(static_cast<uint32_t>(v));
}

double PowerOfTwo(int exponent) {  // for -1022 <= exponent <= 1023
    return DoubleOf(static_cast<uint64_t>(exponent + 1023) << 52);
}

int LeadingZeros(uint64_t v) {  // v != 0
    int count = 0;
    for (int step = 32; step > 0; step >>= 1) {
        if ((v >> (64 - step)) == 0) {
            count += step;
            v <<= step;
        }
    }
    return count;
}

}  // namespace

ReducedAngle ReduceLarge(double x) {
    using namespace derived;
    const uint64_t bits = BitsOf(x);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
    const uint64_t significand = (bits & kFractionMask) | (uint64_t{1} << 52);
    const int scale = exponent - 1071;  // |x| 32/pi = significand 2^scale (2/pi)

    // A bit of 2/pi worth 2^-j adds significand 2^(scale - j): a multiple of 64
    // when j <= scale - 6, so the words wholly above that bit are left out.
    const int firstWord = scale >= 6 ? (scale - 6) >> 5 : 0;
    uint32_t product[kProductWords] = {};
    const uint32_t mLow = static_cast<uint32_t>(significand);
    const uint32_t mHigh = static_cast<uint32_t>(significand >> 32);
    uint64_t carry = 0;
    for (int i = 0; i < kWindowWords; ++i) {
        const uint64_t t = static_cast<uint64_t>(kTwoOverPiWords[firstWord + kWindowWords - 1 - i]) * mLow + carry;
        product[i] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    product[kWindowWords] = static_cast<uint32_t>(carry);
    carry = 0;
    for (int i = 0; i < kWindowWords; ++i) {
        const uint64_t t = static_cast<uint64_t>(kTwoOverPiWords[firstWord + kWindowWords - 1 - i]) * mHigh +
                           product[i + 1] + carry;
        product[i + 1] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    product[kWindowWords + 1] = static_cast<uint32_t>(carry);

    // |x| 32/pi mod 64 = product / 2^point: 6 bits of n above the point, 122 bits
    // of fraction below it.
    const int point = 32 * (firstWord + kWindowWords) - scale;
    const uint64_t upper = BitsAt(product, point - 58);
    const uint64_t lower = BitsAt(product, point - 122);
    uint32_t n = static_cast<uint32_t>(upper >> 58);
    // The fraction as a 128-bit number (high:low) in units of 2^-128.
    uint64_t high = (upper << 6) | (lower >> 58);
    uint64_t low = lower << 6;
    bool negative = false;
    if (high >> 63) {  // fraction >= 1/2: round n up, the remainder is negative
        n += 1;
        negative = true;
        low = ~low + 1;
        high = ~high + (low == 0 ? 1 : 0);
    }
    int shift = 0;
    if (high == 0) {  // cannot happen for a double, but keeps the result defined
        high = low;
        low = 0;
        shift = 64;
    }
    if (high == 0) return {n & 63, 0.0, 0.0};
    const int zeros = LeadingZeros(high);
    if (zeros > 0) {
        high = (high << zeros) | (low >> (64 - zeros));
        low <<= zeros;
    }
    shift += zeros;
    // fraction = (high 2^-64 + low 2^-128) 2^-shift, with high's top bit set.
    const double fractionHi = DoubleFromUint64(high >> 11) * PowerOfTwo(-53 - shift);
    const double fractionLo = DoubleFromUint64(((high & 0x7ff) << 53) | (low >> 11)) * PowerOfTwo(-117 - shift);

    // r = fraction pi/32, to 106 bits.
    const DoubleDouble lead = TwoProduct(fractionHi, kPi32Hi);
    const double tail = lead.lo + (fractionHi * kPi32Lo + fractionLo * kPi32Hi);
    DoubleDouble r = FastTwoSum(lead.hi, tail);
    if (negative != (x < 0)) r = {-r.hi, -r.lo};
    if (x < 0) n = 0u - n;
    return {n & 63, r.hi, r.lo};
}

}  // namespace movement_math
