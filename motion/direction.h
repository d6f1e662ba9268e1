// Directions count 1/32 turns counter-clockwise from +X; screen Y grows downward,
// so a direction's unit vector is (cos, -sin).
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"
#include "motion/motion_math.h"

struct Vector2 {
    double x;
    double y;
};

// The angle of a doubled direction, already formed as a double.
inline double AngleOfDoubled(double twiceDirection) { return twiceDirection * kAngleConstant * kDirectionScale; }

// 2 x d is formed in wrapping signed 32-bit arithmetic.
inline double DirectionAngle(int32_t direction) {
    int32_t twice = static_cast<int32_t>(static_cast<uint32_t>(direction) * 2u);
    return AngleOfDoubled(static_cast<double>(twice));
}

inline Vector2 VectorAlongAngle(double angle, double length) { return {Cos(angle) * length, Sin(angle) * (-length)}; }

inline Vector2 VectorAlong(int32_t direction, double length) {
    return VectorAlongAngle(DirectionAngle(direction), length);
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
