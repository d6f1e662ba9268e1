/*
 * Turns numbers, frame counts and directions into short text for people, and works out how many
 * frames a number of steps takes.
 */
#include "sim/src/figures.h"

#include <cmath>

#include <fmt/format.h>

#include "contract/host_contract.h"
#include "formats/author_units.h"

int64_t FramesForSteps(int64_t steps, int64_t rotationSpeed) {
    // The credit after n frames is n × R; the last step is paid once it reaches steps × cost.
    int64_t credit = steps * static_cast<int64_t>(kStepCost);
    // Rounds up, since a step waits for its full credit: 100 at 30 a frame gives 129 / 30 = 4
    // frames.
    return (credit + rotationSpeed - 1) / rotationSpeed;
}

std::string Figure(double value) {
    if (value == 0) return "0";
    double size = std::fabs(value);
    if (size >= 1e9) return fmt::format("{:.3g}", value);
    if (size >= 1000) return fmt::format("{:.0f}", value);
    return fmt::format("{:.4g}", value);
}

std::string Seconds(double frames) { return Figure(std::round(units::SecondsOfFrames(frames) * 100) / 100) + " s"; }

const char* DirectionWord(int32_t direction) {
    constexpr int32_t kQuarter = kDirections / 4;
    constexpr const char* kWords[] = {"right", "up", "left", "down"};
    // The range test is needed beside the remainder: -8 divides evenly too and would index the
    // words at -1.
    if (direction < 0 || direction >= kDirections || direction % kQuarter != 0) return "";
    return kWords[direction / kQuarter];
}

std::string DirectionLabel(int32_t direction) {
    const char* word = DirectionWord(direction);
    return std::to_string(direction) + (*word != '\0' ? std::string(" (") + word + ")" : "");
}
