/*
 * Converts the movement's internal numbers into pixels, seconds and degrees, and formats them for
 * reading. Speeds are scaled by kPositionScale, and a rate per second takes one factor of kFps, an
 * acceleration two. Acceleration and deceleration first become a speed change per frame and then
 * share one conversion. The text functions build on Figure and DirectionWord.
 */
#include "sim/src/author_units.h"

#include <cmath>

#include <fmt/format.h>

#include "contract/host_contract.h"

namespace {
constexpr double kFps = kFramesPerSecond;
}  // namespace

double PixelsPerFrame(double speed) { return speed * kPositionScale; }
double PixelsPerSecond(double speed) { return speed * kPositionScale * kFps; }

// One kFps turns the speed from per frame to per second, the other does the same for the change of
// it.
double PxPerSecond2OfSpeedChange(double speedPerFrame) { return speedPerFrame * kPositionScale * kFps * kFps; }

double SpeedGainPerFrame(double amount) { return amount * kAccelerationScale; }
double AccelerationPxPerSecond2(double amount) { return PxPerSecond2OfSpeedChange(SpeedGainPerFrame(amount)); }

double SpeedLossPerFrame(double deceleration) { return deceleration * kDecelerationScale; }
double DecelerationPxPerSecond2(double deceleration) { return PxPerSecond2OfSpeedChange(SpeedLossPerFrame(deceleration)); }

double FramesPerStep(double rotationSpeed) { return kStepCost / rotationSpeed; }
double DegreesPerSecond(double rotationSpeed) { return rotationSpeed / kStepCost * kFps * 360.0 / kDirections; }

int64_t FramesForSteps(int64_t steps, int64_t rotationSpeed) {
    // The credit after n frames is n × R; the last step is paid once it reaches steps × cost.
    int64_t credit = steps * static_cast<int64_t>(kStepCost);
    // Adding rotationSpeed - 1 rounds the division up, since a step is paid on a whole frame: a
    // credit of 100 at speed 30 gives 129 / 30 = 4 frames, as three frames bring just 90.
    return (credit + rotationSpeed - 1) / rotationSpeed;
}

double DegreesOfDirection(double direction) { return direction * 360.0 / kDirections; }
double SecondsOfFrames(double frames) { return frames / kFps; }

std::string Figure(double value) {
    // This also catches negative zero, which would otherwise print as "-0".
    if (value == 0) return "0";
    double size = std::fabs(value);
    // The size picks the form, so negative values are treated alike: 2.5e9 gives "2.5e+09", 1234.6
    // gives "1235" and 0.123456 gives "0.1235".
    if (size >= 1e9) return fmt::format("{:.3g}", value);
    if (size >= 1000) return fmt::format("{:.0f}", value);
    return fmt::format("{:.4g}", value);
}

// Rounding to hundredths comes before Figure: at 60 frames a second, 160 frames are 2.666... s,
// which becomes 2.67.
std::string Seconds(double frames) { return Figure(std::round(SecondsOfFrames(frames) * 100) / 100) + " s"; }

const char* DirectionWord(int32_t direction) {
    constexpr int32_t kQuarter = kDirections / 4;
    constexpr const char* kWords[] = {"right", "up", "left", "down"};
    // The range test is needed besides the remainder: -8 and 32 are multiples of a quarter too,
    // but would index outside kWords.
    if (direction < 0 || direction >= kDirections || direction % kQuarter != 0) return "";
    return kWords[direction / kQuarter];
}

// DirectionWord answers with an empty string rather than null, so its first character can be
// tested directly.
std::string DirectionLabel(int32_t direction) {
    const char* word = DirectionWord(direction);
    return std::to_string(direction) + (*word != '\0' ? std::string(" (") + word + ")" : "");
}
