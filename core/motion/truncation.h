// The one rule by which a double becomes a host integer: truncate toward zero to
// 64 bits and keep the low 32. NaN, the infinities and magnitudes of 2^63 or more
// give 0, so no conversion is ever undefined.
#pragma once
#include <stdint.h>

namespace torvane {

inline int32_t TruncateToInt32(double value) {
    constexpr double kTwoPow63 = 9223372036854775808.0;
    // Replacing the value (rather than returning early) keeps the conversion itself
    // always in range, even where the compiler turns the test into a select.
    if (!(value > -kTwoPow63 && value < kTwoPow63)) value = 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value))));
}

// Host X and Y are further cut to their low 16 bits, read as signed.
inline int32_t ToHostCoordinate(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

}  // namespace torvane
