// The frame's direction vectors and polar split: inline, on the movement's own
// sine, cosine and arc cosine. Directions and their angles: torvane/direction.h.
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"
#include "core/motion/motion_math.h"
#include "torvane/direction.h"

namespace torvane {

// sin and cos of the directions 0 to 31, filled at compile time by the very
// SinCos the frame calls, so each entry has the bits of the call (a test checks
// all 32). Constant data: the module runs no initialiser to fill it.
struct DirectionSinCosTable {
    SinCosPair entry[kDirections];
};

constexpr DirectionSinCosTable MakeDirectionSinCosTable() {
    DirectionSinCosTable table{};
    for (int32_t d = 0; d < kDirections; ++d) table.entry[d] = movement_math::SinCos(DirectionAngle(d));
    return table;
}

inline constexpr DirectionSinCosTable kDirectionSinCos = MakeDirectionSinCosTable();

// sin and cos of a direction's angle: from the table for 0 to 31, computed for
// any other direction.
inline SinCosPair DirectionSinCos(int32_t direction) {
    if (static_cast<uint32_t>(direction) < static_cast<uint32_t>(kDirections)) return kDirectionSinCos.entry[direction];
    return SinCos(DirectionAngle(direction));
}

inline Vector2 VectorAlongSinCos(SinCosPair unit, double length) { return {unit.cos * length, unit.sin * (-length)}; }

inline Vector2 VectorAlongAngle(double angle, double length) { return VectorAlongSinCos(SinCos(angle), length); }

inline Vector2 VectorAlong(int32_t direction, double length) {
    return VectorAlongSinCos(DirectionSinCos(direction), length);
}

struct Polar {
    double angle;  // radians, counter-clockwise on screen, in [0, kFullTurn]
    double speed;
};

// Splits a velocity into angle and speed; a zero vector has angle 0.
inline Polar ToPolar(double vx, double vy) {
    double speed = Sqrt(vx * vx + vy * vy);
    if (speed == 0) return {0, speed};
    double angle = Acos(vx / speed);
    if (vy > 0) angle = kFullTurn - angle;
    return {angle, speed};
}

}  // namespace torvane
