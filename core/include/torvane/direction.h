// Directions count 1/32 turns counter-clockwise from +X; screen Y grows downward,
// so a direction's unit vector is (cos, -sin).
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"

namespace torvane {

struct Vector2 {
    double x;
    double y;
};

// The angle of a doubled direction, already formed as a double.
constexpr double AngleOfDoubled(double twiceDirection) { return twiceDirection * kAngleConstant * kDirectionScale; }

// 2 x d is formed in wrapping signed 32-bit arithmetic.
constexpr double DirectionAngle(int32_t direction) {
    int32_t twice = static_cast<int32_t>(static_cast<uint32_t>(direction) * 2u);
    return AngleOfDoubled(static_cast<double>(twice));
}

// `length` along `direction`, with the very sine and cosine the frame uses.
Vector2 DirectionVector(int32_t direction, double length);

}  // namespace torvane
