// The movement's own elementary functions: sine, cosine, arc cosine and modf in
// plain binary64 arithmetic (round to nearest, no fused multiply-add, no C
// library), so that every build, native, the 32-bit module and WebAssembly,
// computes the very same bits from the same argument.
//
// Accuracy, measured against a 113-bit reference (math/accuracy/): within
// 0.55 units in the last place for every finite argument; sin and cos reduce
// their argument exactly, so large angles lose nothing.
//
// Special values follow C: sin and cos of +-infinity or NaN, and acos outside
// [-1, 1], give NaN; sin(+-0) = +-0, cos(+-0) = 1, acos(1) = +0. A NaN argument
// comes back quieted with its own payload; every NaN made from a non-NaN argument
// is the same one, 0x7ff8000000000000, on every platform.
#pragma once

namespace movement_math {

struct SinCosPair {
    double sin;
    double cos;
};

// Inline and constexpr (math/sin_cos.h): a table filled by them at compile time
// holds the very bits the calls give at run time, for arguments below 256.
constexpr double Sin(double x);
constexpr double Cos(double x);
// Both from one argument reduction: the same bits as Sin(x) and Cos(x).
constexpr SinCosPair SinCos(double x);
double Acos(double x);
// Splits x into its integral part (stored in *whole) and the fraction, both with
// x's sign, exactly. modf(+-inf) gives +-0 and stores +-inf; NaN gives NaN for both.
double Modf(double x, double* whole);
// The IEEE square root, correctly rounded everywhere: the instruction (sqrtsd,
// f64.sqrt), never a library call, since the builds use -fno-math-errno.
inline double Sqrt(double x) { return __builtin_sqrt(x); }

}  // namespace movement_math

#include "math/sin_cos.h"  // the definitions of Sin, Cos and SinCos
