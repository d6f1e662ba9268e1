// The only math the movement uses. Each call reaches the platform's C library (or
// an exact instruction for the square root), so every build computes the same
// doubles from the same inputs.
#pragma once

inline double Sqrt(double v) { return __builtin_sqrt(v); }
inline double Acos(double v) { return __builtin_acos(v); }
inline double Cos(double v) { return __builtin_cos(v); }
inline double Sin(double v) { return __builtin_sin(v); }
// Splits v into an integral part (stored in *whole) and a fraction with v's sign.
inline double Modf(double v, double* whole) { return __builtin_modf(v, whole); }
