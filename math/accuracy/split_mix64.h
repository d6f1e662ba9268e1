// splitmix64 (Steele, Lea and Flood, 2014): a small fixed generator, so that every
// run of the accuracy tool, the tests and the digest sees the same arguments.
// Freestanding, for the digest's cross-target builds.
#pragma once
#include <stdint.h>

namespace movement_math::accuracy {

struct SplitMix64 {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // [0, 1) from 52 random bits, built from the bits: no integer-to-double
    // conversion, which some targets would leave to a runtime routine.
    double Unit() { return __builtin_bit_cast(double, 0x3ff0000000000000ull | (Next() >> 12)) - 1.0; }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
};

}  // namespace movement_math::accuracy
