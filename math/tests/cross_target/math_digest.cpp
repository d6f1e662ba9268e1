// One number for all the movement's math on a fixed set of arguments: FNV-1a over
// the bits of every result. Built for each target (native, i686 Windows,
// wasm32); every build must give the pinned digest in expected_digest.txt.
// Freestanding, like the library: no C library, nothing the targets differ in.
#include <stdint.h>

#include "math/accuracy/split_mix64.h"
#include "math/movement_math.h"

#ifdef _WIN32
extern "C" int _fltused = 0;  // the compiler's marker that floating point is used
#endif

namespace {

struct Digest {
    uint64_t value = 0xcbf29ce484222325ull;
    void Add(double x) {
        const uint64_t bits = __builtin_bit_cast(uint64_t, x);
        for (int i = 0; i < 64; i += 8) {
            value ^= (bits >> i) & 0xff;
            value *= 0x100000001b3ull;
        }
    }
};

constexpr uint64_t kSpecials[] = {
    0x0000000000000000ull, 0x8000000000000000ull, 0x0000000000000001ull, 0x3ff0000000000000ull,
    0xbff0000000000000ull, 0x3fe0000000000000ull, 0x3ff0000000000001ull, 0x7ff0000000000000ull,
    0xfff0000000000000ull, 0x7ff8000000000000ull, 0x7ff0000000000123ull, 0xfff8000000000456ull,
    0x7fefffffffffffffull, 0x401921fb54442d18ull, 0x3e40000000000000ull, 0x4070000000000000ull,
};

void AddAll(Digest& digest, double x) {
    digest.Add(movement_math::Sin(x));
    digest.Add(movement_math::Cos(x));
    const movement_math::SinCosPair both = movement_math::SinCos(x);
    digest.Add(both.sin);
    digest.Add(both.cos);
    digest.Add(movement_math::Acos(x));
    double whole;
    digest.Add(movement_math::Modf(x, &whole));
    digest.Add(whole);
}

}  // namespace

extern "C" uint64_t MovementMathDigest(uint32_t count) {
    Digest digest;
    movement_math::accuracy::SplitMix64 random{2026};
    for (uint64_t bits : kSpecials) AddAll(digest, __builtin_bit_cast(double, bits));
    for (uint32_t i = 0; i < count; ++i) {
        AddAll(digest, random.Unit() * 6.283185307);                                 // rebuild angles
        const int32_t twice = static_cast<int32_t>(static_cast<uint32_t>(random.Next()) * 2u);
        AddAll(digest, static_cast<double>(twice) * 3.14159265359 * 0.03125);       // direction angles
        AddAll(digest, random.Unit() * 2.0 - 1.0);                                   // cosines
        uint64_t bits = random.Next();
        if ((bits & 0x7ff0000000000000ull) == 0x7ff0000000000000ull) bits ^= 0x4000000000000000ull;
        AddAll(digest, __builtin_bit_cast(double, bits));                            // any finite double
    }
    return digest.value;
}
