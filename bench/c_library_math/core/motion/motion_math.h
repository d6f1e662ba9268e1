// The benchmarks' peer: this header stands in for core/motion/motion_math.h when
// the core is built a second time as torvane_core_c_library (bench/CMakeLists.txt
// puts its folder first on that build's include path). The same motion code then
// takes its run-time sine, cosine, arc cosine and modf from the C library (glibc
// here). The direction table (core/motion/direction.h) is filled at compile time
// by the movement's own SinCos in both builds: the C library's functions cannot
// run at compile time, and the table costs a frame the same whatever its bits.
#pragma once
#include "math/movement_math.h"

namespace torvane {

using movement_math::SinCosPair;

inline SinCosPair SinCos(double v) { return {__builtin_sin(v), __builtin_cos(v)}; }
inline double Acos(double v) { return __builtin_acos(v); }
inline double Sqrt(double v) { return __builtin_sqrt(v); }
inline double Modf(double v, double* whole) { return __builtin_modf(v, whole); }

// Lets the peer's benchmark check at compile time that it sees this header.
inline constexpr bool kMotionMathIsCLibrary = true;

}  // namespace torvane
