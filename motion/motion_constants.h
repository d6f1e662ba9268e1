// Constants of the motion model. The decimal values are the movement's own and are
// deliberately not the full-precision ones (3.14159265359 is not pi).
#pragma once
#include <stdint.h>

constexpr double kAngleConstant = 3.14159265359;
constexpr double kFullTurn = 6.283185307;
constexpr double kDirectionScale = 0.03125;      // 1/32
constexpr double kAccelerationScale = 1.0 / 150;  // applied as a multiplication
constexpr double kDecelerationScale = 0.004;
constexpr double kPositionScale = 0.1;
constexpr int32_t kSpeedCap = 250;
constexpr uint32_t kStepCost = 100;  // accumulator units per direction step
constexpr int32_t kDirections = 32;

// ReportMotionState codes.
constexpr int32_t kReportMoved = 1;
constexpr int32_t kReportThrusted = 7;
