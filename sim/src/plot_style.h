// The plot's colours: fixed ones for marks, a ramp for time along one path, and
// one colour per run when several are compared.
#pragma once
#include <string>

namespace colour {
inline constexpr const char* kText = "#0f172a";
inline constexpr const char* kMuted = "#475569";
inline constexpr const char* kFaint = "#94a3b8";
inline constexpr const char* kGrid = "#d5dbe5";
inline constexpr const char* kPlotBackground = "#f8fafc";
inline constexpr const char* kHeading = "#334155";
inline constexpr const char* kThrust = "#f97316";
inline constexpr const char* kStart = "#16a34a";
inline constexpr const char* kEnd = "#dc2626";
inline constexpr const char* kGravity = "#7c3aed";
inline constexpr const char* kJump = "#94a3b8";
inline constexpr const char* kOperation = "#0f766e";
inline constexpr const char* kStill = "#b45309";
inline constexpr const char* kCap = "#dc2626";
inline constexpr const char* kHostSpeed = "#2563eb";
inline constexpr const char* kInternalSpeed = "#64748b";
}  // namespace colour

// Time along a single run's path: blue at the first frame through violet and pink
// to orange at the last; t from 0 to 1.
std::string TimeRamp(double t);

// The colour of run `index` of a comparison.
const char* RunColour(size_t index);
