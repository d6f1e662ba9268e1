// The only math the movement uses. Sine, cosine, arc cosine and modf are the
// movement's own (math/movement_math.h): plain binary64 operations in round to
// nearest. The square root is the IEEE instruction (sqrtsd, f64.sqrt): the core is
// built with -fno-math-errno, so it never becomes a library call. Every build, the
// native one, the 32-bit module and WebAssembly, therefore computes the same bits
// from the same doubles, whatever C library or script engine is around it.
#pragma once
#include "math/movement_math.h"

namespace torvane {

using movement_math::SinCosPair;

inline SinCosPair SinCos(double v) { return movement_math::SinCos(v); }
inline double Acos(double v) { return movement_math::Acos(v); }

inline double Sqrt(double v) { return movement_math::Sqrt(v); }
// Splits v into an integral part (stored in *whole) and a fraction with v's sign.
inline double Modf(double v, double* whole) { return movement_math::Modf(v, whole); }

}  // namespace torvane
