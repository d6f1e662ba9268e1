// The few helpers the tuning needs beyond the movement's own math, without a C
// library: the page runs this code freestanding in WebAssembly.
#pragma once
#include <stdint.h>

#include "math/movement_math.h"

namespace tuning {

constexpr double Abs(double v) { return v < 0 ? -v : v; }
constexpr double Min(double a, double b) { return a < b ? a : b; }
constexpr double Max(double a, double b) { return a > b ? a : b; }
using movement_math::Sqrt;  // the movement's own, the one every build shares

// Whole numbers toward minus and plus infinity. From 2^52 on every double is
// whole already, and so are the infinities: they stay as they are, never cast
// past what int64 holds.
constexpr double Floor(double v) {
    if (!(v < 4503599627370496.0 && v > -4503599627370496.0)) return v;
    double whole = static_cast<double>(static_cast<int64_t>(v));
    return whole > v ? whole - 1 : whole;
}
constexpr double Ceil(double v) { return -Floor(-v); }
// Halves away from zero.
constexpr double Round(double v) { return v < 0 ? -Floor(-v + 0.5) : Floor(v + 0.5); }

constexpr bool IsFinite(double v) { return v == v && v - v == 0; }

}  // namespace tuning
