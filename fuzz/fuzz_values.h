// Values the targets draw from the fuzzer's bytes: often one of the edges that
// matter to the movement, otherwise any bit pattern at all.
#pragma once
#include <fuzzer/FuzzedDataProvider.h>
#include <stdint.h>

#include <limits>

inline int32_t ConsumeValue(FuzzedDataProvider& bytes) {
    // 31 and 32 straddle the end of the direction range, 249 to 251 the speed cap, and 40000,
    // 65535 and 70000 do not fit a signed 16-bit coordinate.
    static constexpr int32_t kEdges[] = {0,   1,   -1,  2,    8,   24,  31,         32,         40,
                                         -5,  99,  100, 249,  250, 251, 300,        -250,       65535,
                                         70000, 40000, -40000, 0x7FFFFFFF, -0x7FFFFFFF - 1, 0x40000000, -0x40000000};
    if (bytes.ConsumeBool()) return bytes.PickValueInArray(kEdges);
    return bytes.ConsumeIntegral<int32_t>();
}

inline double ConsumeCoefficient(FuzzedDataProvider& bytes) {
    using Limits = std::numeric_limits<double>;
    // 2^63 is the smallest magnitude that truncation turns into 0; 1e10 still converts but keeps
    // only its low 32 bits, 1410065408.
    static constexpr double kEdges[] = {1.0,  1.5,  0.5,  0.0,         -0.0,         -1.0,
                                        2.0,  1e10, 1e300, -1e300,     Limits::max(), -Limits::max(),
                                        Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(),
                                        -Limits::quiet_NaN(), Limits::denorm_min(), 9223372036854775808.0};
    if (bytes.ConsumeBool()) return bytes.PickValueInArray(kEdges);
    // Reinterpreting raw bits reaches NaN payloads and subnormals, which converting an integer to
    // double could not.
    uint64_t bits = bytes.ConsumeIntegral<uint64_t>();
    return __builtin_bit_cast(double, bits);
}
