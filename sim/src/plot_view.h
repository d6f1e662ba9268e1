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

// The plot's layout on the canvas: the title on top, the path under it, the speed
// and the direction charts under that, the settings (or the legend) and the key
// on the right. A title of several lines pushes everything down; a long legend
// makes the canvas taller.
namespace layout {
constexpr double kWidth = 1060;
constexpr double kLeastHeight = 990;
constexpr double kTitleTop = 32;   // the first title line's baseline
constexpr double kTitleSize = 18;
constexpr double kTitleLine = 23;  // from one title line to the next
constexpr size_t kMostTitleLines = 3;
constexpr double kPanelLeft = 772;
constexpr double kMargin = 14;     // kept clear along the canvas's edges
}  // namespace layout

struct PlotLayout {
    double drop;  // how far a title of several lines pushes the rest down
    Box path, speed, direction;
};
PlotLayout LayoutBelowTitle(size_t titleLines);

// World pixels to the canvas, one scale for both axes, Y downward as on screen.
struct View {
    Box box;
    double minX, minY, scale;  // canvas units per world pixel
    Point operator()(Point world) const { return {box.left + (world.x - minX) * scale, box.top + (world.y - minY) * scale}; }
    double maxX() const { return minX + box.width / scale; }
    double maxY() const { return minY + box.height / scale; }
};

// At most this many canvas units per world pixel: a small flight is zoomed in
// until its marks and labels have room, but one that hardly moves is not blown
// up: the path's box always shows at least 31 pixels across.
constexpr double kMostScale = 20;
// Canvas units kept clear between the points and the box's edges, for the labels.
constexpr double kFitInset = 40;

// The points (NaN and infinite ones ignored) centred in the box, kFitInset from its edges.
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

// Text for SVG: & < > " escaped, and whatever would make the document invalid
// XML or draw no character (bytes that are not UTF-8, control characters, the
// non-characters) shown as the replacement character.
std::string Escaped(const std::string& text);
