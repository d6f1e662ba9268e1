#include "sim/src/summary.h"

#include <cmath>

#include <fmt/format.h>

#include "formats/author_units.h"
#include "sim/src/figures.h"
#include "sim/src/operation_text.h"

namespace {

// Distance the object moved inside its frames; jumps between frames do not count.
double DistanceFlown(const ReplayResult& result) {
    double distance = 0;
    for (const ReplayRow& row : result.trace) distance += std::hypot(row.x - row.xBefore, row.y - row.yBefore);
    return distance;
}

// The internal position for authors: cut toward zero to a thousandth of a pixel,
// as the host cuts X from x, so that the figure shown still explains X (199.999
// for an X of 199); no "-0.000" for a noise of -9e-08.
std::string RoundedForAuthors(double value) {
    if (!(std::fabs(value) < 1e15)) return fmt::format("{}", value);  // NaN, infinite, or no fraction to cut
    double cut = std::trunc(value * 1000) / 1000;
    return fmt::format("{:.3f}", cut == 0 ? 0.0 : cut);
}

}  // namespace

std::string SummaryText(const HostScript& script, const ReplayResult& result, bool exact) {
    if (result.trace.empty()) return "frames: 0\n";
    const ReplayRow& last = result.trace.back();
    double internalSpeed = std::hypot(last.vx, last.vy);
    // --exact: the internal position with every digit it has (199.99999999999832).
    auto position = [exact](double value) { return exact ? fmt::format("{}", value) : RoundedForAuthors(value); };
    std::string text = fmt::format(
        "frames: {}\n"
        "final position: X {}, Y {} (internal x {}, y {})\n"
        "direction: {}\n"
        "speed: {} ({:.1f} px/s); internal velocity {:.3f} ({:.1f} px/s)\n"
        "distance flown: {:.3f} pixels\n",
        result.trace.size(), last.X, last.Y, position(last.x), position(last.y), DirectionLabel(last.direction), last.speed,
        units::PxPerSecondOfSpeed(last.speed), internalSpeed, units::PxPerSecondOfSpeed(internalSpeed), DistanceFlown(result));
    for (const OperationEvent& event : OperationEvents(script, result))
        if (event.answer) text += "answered before frame " + OperationLabel(event) + "\n";
    return text;
}
