// The values the tuning may give each setting it searches, and settings fields
// read and written as whole numbers of their own sign. The solver (solver.h)
// searches within these and the conflicts (conflicts.h) name the ends, so that
// what an answer calls the closest or the most a setting gives is so over
// every value the setting may take.
#pragma once
#include <stdint.h>

#include "torvane/settings.h"

namespace tuning {

struct SettingRange {
    int64_t least;
    int64_t most;
};

// A setting's range in the search: thrust and deceleration are read as
// unsigned, the whole of 32 bits; gravity pulls one way as far as 32 signed
// bits go, on the side the starting settings pull (a negative strength pulls
// the other way, and the gravity direction the author sees stays true); the
// initial speed is any 32-bit speed. The rotation speed stops at 31 steps a
// frame: from 32 on, a frame's steps come round to the direction they left, so
// no turn can be counted, and below 1 it never turns.
SettingRange RangeOf(int32_t field, const torvane::Settings& start);

constexpr int64_t kFastestRotation = 3100;

constexpr int64_t Clamped(int64_t value, SettingRange range) {
    return value < range.least ? range.least : value > range.most ? range.most : value;
}
// A double into the range, rounded to the nearest whole number: never
// converted while out of range (an infinity or a NaN goes to the end it lies
// toward, or the least).
int64_t ClampedWhole(double value, SettingRange range);

// Field `field` of contract::kSettingsFields as the number it holds, signed or
// unsigned as the contract says, and written back (the value must lie within
// 32 bits of that sign).
int64_t FieldNumber(const torvane::Settings& settings, int32_t field);
void SetFieldNumber(torvane::Settings* settings, int32_t field, int64_t value);

}  // namespace tuning
