// Reading and building doubles bit by bit, and the exact two-double operations
// (Dekker, Knuth) the functions build on. Every step is one IEEE operation in
// round to nearest, so each platform gives the same bits, and so does the
// compiler when it evaluates them in a constant expression (all are constexpr).
#pragma once
#include <stdint.h>

namespace movement_math {

constexpr uint64_t BitsOf(double x) { return __builtin_bit_cast(uint64_t, x); }
constexpr double DoubleOf(uint64_t bits) { return __builtin_bit_cast(double, bits); }

inline constexpr uint64_t kSignBit = 0x8000000000000000ull;
inline constexpr uint64_t kExponentMask = 0x7ff0000000000000ull;
inline constexpr uint64_t kFractionMask = 0x000fffffffffffffull;
inline constexpr uint64_t kQuietBit = 0x0008000000000000ull;
// The one NaN made from a non-NaN argument, on every platform.
inline constexpr uint64_t kDefaultNaNBits = 0x7ff8000000000000ull;

constexpr double DefaultNaN() { return DoubleOf(kDefaultNaNBits); }
// A NaN argument comes back quieted, with its sign and payload, not through an
// arithmetic operation, whose NaN sign differs between platforms.
constexpr double QuietNaN(double nan) { return DoubleOf(BitsOf(nan) | kQuietBit); }
// |x| as bits: the sign cleared.
constexpr uint64_t MagnitudeBits(double x) { return BitsOf(x) & ~kSignBit; }

// s + e = a + b exactly, when a is 0 or |a| >= |b| (Dekker's Fast2Sum).
struct DoubleDouble {
    double hi;
    double lo;
};

constexpr DoubleDouble FastTwoSum(double a, double b) {
    const double s = a + b;
    const double e = b - (s - a);
    return {s, e};
}

// s + e = a + b exactly, for any a and b (Knuth's TwoSum).
constexpr DoubleDouble TwoSum(double a, double b) {
    const double s = a + b;
    const double bPart = s - a;
    const double aPart = s - bPart;
    const double e = (a - aPart) + (b - bPart);
    return {s, e};
}

// hi + lo = a exactly, each half with at most 26 significant bits (Veltkamp),
// for |a| below 2^995 so that the scaling cannot overflow.
constexpr DoubleDouble Split(double a) {
    const double scaled = a * 134217729.0;  // 2^27 + 1
    const double hi = scaled - (scaled - a);
    return {hi, a - hi};
}

// hi + lo = a * b exactly (Dekker's product), without a fused multiply-add.
constexpr DoubleDouble TwoProduct(double a, double b) {
    const DoubleDouble as = Split(a);
    const DoubleDouble bs = Split(b);
    const double hi = a * b;
    const double lo = ((as.hi * bs.hi - hi) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {hi, lo};
}

}  // namespace movement_math
