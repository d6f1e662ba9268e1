// Geometry shared by the plot's parts: canvas boxes, the map from world pixels to
// the canvas, chart axes and tick positions. Canvas units are SVG user units.
#pragma once
#include <string>
#include <vector>

struct Point {
    double x;
    double y;
};
bool Finite(Point p);

struct Box {
    double left, top, width, height;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// The plot's layout on the canvas: the path on top, the speed and the
// direction charts under it, the settings and the key on the right.
namespace layout {
constexpr double kWidth = 1060;
constexpr double kHeight = 990;
constexpr Box kPath{70, 56, 620, 520};
constexpr Box kSpeed{70, 648, 620, 150};
constexpr Box kDirection{70, 850, 620, 84};
constexpr double kPanelLeft = 772;
}  // namespace layout

// World pixels to the canvas, one scale for both axes, Y downward as on screen.
struct View {
    Box box;
    double minX, minY, scale;  // canvas units per world pixel
    Point operator()(Point world) const { return {box.left + (world.x - minX) * scale, box.top + (world.y - minY) * scale}; }
    double maxX() const { return minX + box.width / scale; }
    double maxY() const { return minY + box.height / scale; }
};

// At most this many canvas units per world pixel: a 25-pixel flight stays small
// on a page that shows at least 124 pixels across, instead of filling it.
constexpr double kMostScale = 5;

// The points (NaN and infinite ones ignored) centred in the box with a margin.
View FitView(const std::vector<Point>& points, Box box);

// A value range on a vertical extent, larger values higher up.
struct Axis {
    double min, max;
    double top, bottom;
    double operator()(double value) const { return bottom - (value - min) / (max - min) * (bottom - top); }
};

// 1, 2 or 5 times a power of ten, giving about `lines` steps over the span; at least `smallest`.
double NiceStep(double span, int lines, double smallest = 1);
// Multiples of step from min to max; few enough to draw, and none at all where
// the numbers are so large that adding step no longer changes them.
std::vector<double> Ticks(double min, double max, double step);

// Text for SVG: & < > " escaped.
std::string Escaped(const std::string& text);
