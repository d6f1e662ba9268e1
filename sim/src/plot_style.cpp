/*
 * Turns a number into an SVG colour string: a position along a run into a blend of neighbouring
 * stops, a run's index into a palette entry.
 */
#include "sim/src/plot_style.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

std::string TimeRamp(double t) {
    struct Rgb {
        double r, g, b;
    };
    constexpr Rgb kStops[] = {{29, 78, 216}, {124, 58, 237}, {219, 39, 119}, {234, 88, 12}};
    constexpr int kLast = 3;
    if (!std::isfinite(t)) t = 0;
    double at = std::clamp(t, 0.0, 1.0) * kLast;
    // The cap keeps i + 1 inside kStops: t = 1 gives at = 3, i = 2 and f = 1, which is the last
    // stop.
    int i = std::min(static_cast<int>(at), kLast - 1);
    double f = at - i;
    auto mix = [&](double a, double b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
    return fmt::format("#{:02x}{:02x}{:02x}", mix(kStops[i].r, kStops[i + 1].r), mix(kStops[i].g, kStops[i + 1].g),
                       mix(kStops[i].b, kStops[i + 1].b));
}

const char* RunColour(size_t index) {
    constexpr const char* kColours[] = {"#2563eb", "#dc2626", "#16a34a", "#9333ea", "#ea580c", "#0891b2", "#be185d", "#4d7c0f"};
    return kColours[index % (sizeof kColours / sizeof kColours[0])];
}
