/*
 * Works out where things go on the canvas: boxes under the title, the view that fits a set of
 * points, round tick positions and text escaped for SVG. The functions share no state, and bad
 * numbers lead to a fallback rather than an error.
 */
#include "sim/src/plot_view.h"

#include <algorithm>
#include <cmath>

bool Finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

PlotLayout LayoutBelowTitle(size_t titleLines) {
    // The max comes before the subtraction because the count is unsigned: 0 and 1 lines both give
    // no drop, 3 lines give 46.
    double drop = layout::kTitleLine * static_cast<double>(std::max<size_t>(titleLines, 1) - 1);
    return {drop, {70, 56 + drop, 620, 520}, {70, 648 + drop, 620, 150}, {70, 850 + drop, 620, 84}};
}

View FitView(const std::vector<Point>& points, Box box) {
    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (Point p : points) {
        if (!Finite(p)) continue;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // With no finite point the extremes never moved, so the view centres on the origin.
    if (minX > maxX) minX = maxX = minY = maxY = 0;
    double spanX = maxX - minX, spanY = maxY - minY;
    // A zero span divides to infinity, which kMostScale caps, so a single point gets scale 20.
    double scale = std::min({(box.width - 2 * kFitInset) / spanX, (box.height - 2 * kFitInset) / spanY, kMostScale});
    // Spans beyond the doubles' range: anything finite and positive draws something.
    if (!(scale > 0) || !std::isfinite(scale)) scale = std::isfinite(spanX + spanY) ? kMostScale : 1e-300;
    // Halving before adding keeps the sum of two huge coordinates from overflowing.
    double centreX = minX / 2 + maxX / 2, centreY = minY / 2 + maxY / 2;
    return {box, centreX - box.width / scale / 2, centreY - box.height / scale / 2, scale};
}

double NiceStep(double span, int lines, double smallest) {
    double rough = span / lines;
    if (!(rough > 0) || !std::isfinite(rough)) return smallest;
    // Span 730 over 5 lines: rough is 146, power 100, and factor 2 is the first to reach it,
    // giving 200.
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough) return std::max(smallest, factor * power);
    return std::max(smallest, 10 * power);
}

std::vector<double> Ticks(double min, double max, double step) {
    constexpr int kMostTicks = 200;
    std::vector<double> ticks;
    if (!std::isfinite(min) || !std::isfinite(max) || !(step > 0)) return ticks;
    double first = std::ceil(min / step);
    for (int i = 0; i < kMostTicks; ++i) {
        double tick = (first + i) * step;
        if (!(tick <= max) || (i > 0 && tick == ticks.back())) break;
        ticks.push_back(tick + 0.0);  // + 0.0 turns -0 into 0 for the labels
    }
    return ticks;
}

std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}
