#include "sim/src/summary.h"

#include <cmath>

#include <fmt/format.h>

#include "sim/src/author_units.h"
#include "sim/src/operation_text.h"

namespace {

// Distance the object moved inside its frames; jumps between frames do not count.
double DistanceFlown(const ReplayResult& result) {
    double distance = 0;
    for (const ReplayRow& row : result.trace) distance += std::hypot(row.x - row.xBefore, row.y - row.yBefore);
    return distance;
}

}  // namespace

std::string SummaryText(const HostScript& script, const ReplayResult& result) {
    if (result.trace.empty()) return "frames: 0\n";
    const ReplayRow& last = result.trace.back();
    double internalSpeed = std::hypot(last.vx, last.vy);
    // The internal position with every digit it has: X and Y are cut from it, so
    // 199.99999999999832 explains an X of 199.
    std::string text = fmt::format(
        "frames: {}\n"
        "final position: X {}, Y {} (internal x {}, y {})\n"
        "direction: {}\n"
        "speed: {} ({:.1f} px/s); internal velocity {:.3f} ({:.1f} px/s)\n"
        "distance flown: {:.3f} pixels\n",
        result.trace.size(), last.X, last.Y, last.x, last.y, DirectionLabel(last.direction), last.speed,
        PixelsPerSecond(last.speed), internalSpeed, PixelsPerSecond(internalSpeed), DistanceFlown(result));
    for (const OperationEvent& event : OperationEvents(script, result))
        if (event.answer) text += "answered before frame " + OperationLabel(event) + "\n";
    return text;
}
