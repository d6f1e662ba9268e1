#include "sim/src/svg_plot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "contract/host_contract.h"
#include "hostscript/instance_operations.h"
#include "motion/direction.h"
#include "sim/src/control_names.h"
#include "sim/src/settings_fields.h"

namespace {

// Canvas layout, in SVG units.
constexpr double kCanvasWidth = 1000;
constexpr double kCanvasHeight = 700;
constexpr double kPlotLeft = 70;
constexpr double kPlotTop = 56;
constexpr double kPlotWidth = 620;
constexpr double kPlotHeight = 580;
constexpr double kPanelLeft = 720;
constexpr double kHeadingLength = 18;
constexpr int kHeadingsWanted = 28;  // about this many heading arrows per run
constexpr double kMinimumSpan = 24;  // world pixels shown at least, so a hover is not a dot

// Colours.
constexpr const char* kPathColour = "#2563eb";
constexpr const char* kHeadingColour = "#334155";
constexpr const char* kThrustColour = "#f97316";
constexpr const char* kStartColour = "#16a34a";
constexpr const char* kEndColour = "#dc2626";
constexpr const char* kGravityColour = "#7c3aed";
constexpr const char* kJumpColour = "#94a3b8";
constexpr const char* kOperationColour = "#0f766e";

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

struct Point {
    double x;
    double y;
};

// Maps world pixels to the plot area with one scale for both axes.
struct View {
    double minX, minY, scale;
    Point operator()(Point world) const {
        return {kPlotLeft + (world.x - minX) * scale, kPlotTop + (world.y - minY) * scale};
    }
    double maxX() const { return minX + kPlotWidth / scale; }
    double maxY() const { return minY + kPlotHeight / scale; }
};

// Rounds away the -0.00 that a component of about -1e-15 would print as.
double Tidy(double value) { return std::fabs(value) < 0.005 ? 0.0 : value; }

bool Finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

View FitView(const std::vector<Point>& points) {
    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (Point p : points) {
        if (!Finite(p)) continue;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (minX > maxX) minX = maxX = minY = maxY = 0;
    double spanX = std::max((maxX - minX) * 1.12, kMinimumSpan);
    double spanY = std::max((maxY - minY) * 1.12, kMinimumSpan);
    double scale = std::min(kPlotWidth / spanX, kPlotHeight / spanY);
    double centreX = (minX + maxX) / 2, centreY = (minY + maxY) / 2;
    return {centreX - kPlotWidth / scale / 2, centreY - kPlotHeight / scale / 2, scale};
}

// 1, 2 or 5 times a power of ten, giving about `lines` grid lines over the span.
double NiceStep(double span, int lines) {
    double rough = span / lines;
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough) return std::max(1.0, factor * power);
    return std::max(1.0, 10 * power);
}

// Multiples of step from min to max; few enough to draw, and none at all where
// the numbers are so large that adding step no longer changes them.
std::vector<double> Ticks(double min, double max, double step) {
    constexpr int kMostTicks = 200;
    std::vector<double> ticks;
    double first = std::ceil(min / step);
    for (int i = 0; i < kMostTicks; ++i) {
        double tick = (first + i) * step;
        if (!(tick <= max) || (i > 0 && tick == ticks.back())) break;
        ticks.push_back(tick + 0.0);  // + 0.0 turns -0 into 0 for the labels
    }
    return ticks;
}

void DrawGrid(std::string& svg, const View& view) {
    svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#f8fafc\" stroke=\"#cbd5e1\"/>\n",
                       kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight);
    svg += "<g clip-path=\"url(#plot-area)\">\n";
    // One line per pixel when pixels are large enough to see.
    if (view.scale >= 6) {
        svg += "<g stroke=\"#eef2f7\" stroke-width=\"1\">\n";
        for (double x : Ticks(view.minX, view.maxX(), 1))
            svg += fmt::format("<line x1=\"{:.2f}\" y1=\"{:.1f}\" x2=\"{:.2f}\" y2=\"{:.1f}\"/>\n", view({x, 0}).x, kPlotTop,
                               view({x, 0}).x, kPlotTop + kPlotHeight);
        for (double y : Ticks(view.minY, view.maxY(), 1))
            svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.2f}\" x2=\"{:.1f}\" y2=\"{:.2f}\"/>\n", kPlotLeft, view({0, y}).y,
                               kPlotLeft + kPlotWidth, view({0, y}).y);
        svg += "</g>\n";
    }
    double step = NiceStep(std::max(view.maxX() - view.minX, view.maxY() - view.minY), 10);
    svg += "<g stroke=\"#d5dbe5\" stroke-width=\"1\">\n";
    for (double x : Ticks(view.minX, view.maxX(), step))
        svg += fmt::format("<line x1=\"{:.2f}\" y1=\"{:.1f}\" x2=\"{:.2f}\" y2=\"{:.1f}\"/>\n", view({x, 0}).x, kPlotTop,
                           view({x, 0}).x, kPlotTop + kPlotHeight);
    for (double y : Ticks(view.minY, view.maxY(), step))
        svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.2f}\" x2=\"{:.1f}\" y2=\"{:.2f}\"/>\n", kPlotLeft, view({0, y}).y,
                           kPlotLeft + kPlotWidth, view({0, y}).y);
    svg += "</g>\n</g>\n";
    // Labels: X along the bottom, Y down the left side, as on screen.
    svg += "<g font-size=\"11\" fill=\"#475569\">\n";
    for (double x : Ticks(view.minX, view.maxX(), step))
        svg += fmt::format("<text x=\"{:.2f}\" y=\"{:.1f}\" text-anchor=\"middle\">{:g}</text>\n", view({x, 0}).x,
                           kPlotTop + kPlotHeight + 16, x);
    for (double y : Ticks(view.minY, view.maxY(), step))
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.2f}\" text-anchor=\"end\" dominant-baseline=\"middle\">{:g}</text>\n",
                           kPlotLeft - 6, view({0, y}).y, y);
    svg += "</g>\n";
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"#334155\" text-anchor=\"middle\">X (pixels)</text>\n",
                       kPlotLeft + kPlotWidth / 2, kPlotTop + kPlotHeight + 36);
    svg += fmt::format("<text x=\"18\" y=\"{:.1f}\" font-size=\"12\" fill=\"#334155\" text-anchor=\"middle\" "
                       "transform=\"rotate(-90 18 {:.1f})\">Y (pixels, growing downward)</text>\n",
                       kPlotTop + kPlotHeight / 2, kPlotTop + kPlotHeight / 2);
}

// The path with one point per frame; a jump between frames starts a new piece and
// is drawn dashed.
void DrawPath(std::string& svg, const ReplayResult& result, const View& view) {
    std::string d, jumps;
    Point last{0, 0};
    bool started = false;
    for (const ReplayRow& row : result.trace) {
        Point before = view({row.xBefore, row.yBefore});
        Point after = view({row.x, row.y});
        // A position that left the doubles (NaN or infinite) cannot be drawn; the
        // path picks up again at the next one that can.
        if (!Finite(before) || !Finite(after)) {
            started = false;
            continue;
        }
        bool jumped = started && (row.xBefore != last.x || row.yBefore != last.y);
        if (jumped)
            jumps += fmt::format("<line x1=\"{:.2f}\" y1=\"{:.2f}\" x2=\"{:.2f}\" y2=\"{:.2f}\"/>\n", view(last).x, view(last).y,
                                 before.x, before.y);
        if (!started || jumped) d += fmt::format("M{:.2f} {:.2f}", before.x, before.y);
        d += fmt::format(" L{:.2f} {:.2f}", after.x, after.y);
        last = {row.x, row.y};
        started = true;
    }
    if (!jumps.empty())
        svg += fmt::format("<g stroke=\"{}\" stroke-width=\"1.5\" stroke-dasharray=\"5 4\">\n", kJumpColour) + jumps + "</g>\n";
    svg += fmt::format("<path id=\"flight-path\" d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\" "
                       "stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n",
                       d.c_str(), kPathColour);
}

// Thrust frames as a wide translucent band under the path, one piece per run of
// thrust frames so that the band's joints do not darken.
void DrawThrust(std::string& svg, const ReplayResult& result, const View& view) {
    std::string d;
    bool inRun = false;
    Point last{0, 0};
    for (const ReplayRow& row : result.trace) {
        Point from = view({row.xBefore, row.yBefore});
        Point to = view({row.x, row.y});
        bool thrust = row.code == kReportThrusted && Finite(from) && Finite(to);
        if (thrust && (!inRun || from.x != last.x || from.y != last.y)) d += fmt::format("M{:.2f} {:.2f}", from.x, from.y);
        if (thrust) d += fmt::format(" L{:.2f} {:.2f}", to.x, to.y);
        inRun = thrust;
        last = to;
    }
    if (d.empty()) return;
    svg += fmt::format("<path id=\"thrust\" d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-opacity=\"0.45\" stroke-width=\"9\" "
                       "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n",
                       d.c_str(), kThrustColour);
}

// The heading every few frames, with the frame number on every other arrow.
void DrawHeadings(std::string& svg, const ReplayResult& result, const View& view) {
    int every = std::max(1, static_cast<int>(std::ceil(static_cast<double>(result.trace.size()) / kHeadingsWanted)));
    std::string arrows, numbers;
    for (size_t i = static_cast<size_t>(every) - 1; i < result.trace.size(); i += static_cast<size_t>(every)) {
        const ReplayRow& row = result.trace[i];
        Point at = view({row.x, row.y});
        if (!Finite(at)) continue;
        // The direction's unit vector (cos, -sin) already points the way the object
        // faces in screen coordinates.
        double angle = DirectionAngle(row.direction);
        double dx = std::cos(angle), dy = -std::sin(angle);
        arrows += fmt::format("<line x1=\"{:.2f}\" y1=\"{:.2f}\" x2=\"{:.2f}\" y2=\"{:.2f}\"/>\n", at.x, at.y,
                              at.x + dx * kHeadingLength, at.y + dy * kHeadingLength);
        if ((i / static_cast<size_t>(every)) % 2 == 1)
            numbers += fmt::format("<text x=\"{:.2f}\" y=\"{:.2f}\" text-anchor=\"middle\" dominant-baseline=\"middle\">{}</text>\n",
                                   at.x - dx * 12, at.y - dy * 12, row.frame);
    }
    svg += fmt::format("<g stroke=\"{}\" stroke-width=\"1.6\" marker-end=\"url(#arrow-head)\">\n", kHeadingColour) + arrows +
                "</g>\n";
    svg += "<g font-size=\"9\" fill=\"#64748b\">\n" + numbers + "</g>\n";
}

// Labels beside markers, on the side that faces the middle of the plot so none is
// cut off at the edge, and moved up or down until they do not cover each other.
class LabelPlacer {
public:
    std::string Place(Point at, const std::string& text, const char* colour) {
        constexpr double kCharWidth = 7.2, kHeight = 14, kShift = 15;
        bool left = at.x > kPlotLeft + kPlotWidth * 0.6;
        bool above = at.y > kPlotTop + kPlotHeight * 0.5;
        double width = kCharWidth * static_cast<double>(text.size());
        double x = at.x + (left ? -12 : 12);
        double baseline = at.y + (above ? -12 : 20);
        Box box{};
        for (int attempt = 0; attempt < 12; ++attempt) {
            // 0, +1, -1, +2, -2, ... line heights away from the first place.
            double offset = kShift * ((attempt + 1) / 2) * (attempt % 2 == 1 ? 1 : -1);
            box = {left ? x - width : x, baseline + offset - kHeight + 3, width, kHeight};
            if (!Overlaps(box)) break;
        }
        placed_.push_back(box);
        return fmt::format("<text x=\"{:.2f}\" y=\"{:.2f}\" font-size=\"12\" font-weight=\"bold\" fill=\"{}\" text-anchor=\"{}\" "
                           "stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\">{}</text>\n",
                           x, box.y + kHeight - 3, colour, left ? "end" : "start", Escaped(text).c_str());
    }

private:
    struct Box {
        double x, y, width, height;
    };
    bool Overlaps(const Box& box) const {
        for (const Box& other : placed_)
            if (box.x < other.x + other.width && other.x < box.x + box.width && box.y < other.y + other.height &&
                other.y < box.y + box.height)
                return true;
        return false;
    }
    std::vector<Box> placed_;
};

void DrawEnds(std::string& svg, const ReplayResult& result, const View& view, LabelPlacer& labels) {
    if (result.trace.empty()) return;
    Point start = view({result.trace.front().xBefore, result.trace.front().yBefore});
    Point end = view({result.trace.back().x, result.trace.back().y});
    if (Finite(start))
        svg += fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"7\" fill=\"{}\" stroke=\"white\" stroke-width=\"2\"/>\n",
                           start.x, start.y, kStartColour) +
                    labels.Place(start, "start", kStartColour);
    if (Finite(end))
        svg += fmt::format("<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"12\" height=\"12\" fill=\"{}\" stroke=\"white\" "
                           "stroke-width=\"2\" transform=\"rotate(45 {:.2f} {:.2f})\"/>\n",
                           end.x - 6, end.y - 6, kEndColour, end.x, end.y) +
                    labels.Place(end, "end (frame " + std::to_string(result.trace.back().frame) + ")", kEndColour);
}

// What the host did between frames, in words ("BounceBack(1)", "save \"a\"").
std::string DescribeOperation(const ScriptStep& step) {
    switch (step.kind) {
        case StepKind::Call: {
            const char* control = step.slot == contract::instance_slot::ControlEntry ? ControlCodeName(step.args[0]) : nullptr;
            if (control != nullptr) return std::string(control) + "(" + std::to_string(step.args[1]) + ")";
            std::string text = step.name + "(";
            for (size_t i = 0; i < step.args.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(step.args[i]);
            return text + ")";
        }
        case StepKind::Control:
            return std::string(step.code == kControlSaveState ? "save \"" : "load \"") + step.file + "\"";
        case StepKind::SetObject: return "host sets " + step.field + " = " + std::to_string(step.value);
        default: return "";
    }
}

// Each operation marked where the object was when the host carried it out, with
// its frame and what it was; the first few only, so the path stays readable.
void DrawOperations(std::string& svg, const HostScript& script, const ReplayResult& result, const View& view,
                    LabelPlacer& labels) {
    constexpr int kLabelsShown = 12;
    std::vector<std::pair<int32_t, std::string>> events;  // frame about to run, text
    int32_t framesDone = 0;
    for (const ScriptStep& step : script.steps) {
        if (step.kind == StepKind::Step) ++framesDone;
        std::string text = DescribeOperation(step);
        if (text.empty() || framesDone >= static_cast<int32_t>(result.trace.size())) continue;
        if (!events.empty() && events.back().first == framesDone + 1)
            events.back().second += ", " + text;
        else if (static_cast<int>(events.size()) < kLabelsShown)
            events.push_back({framesDone + 1, text});
    }
    for (const auto& [frame, text] : events) {
        // Where the object was when the host acted: the end of the frame before.
        const ReplayRow& row = result.trace[static_cast<size_t>(frame - 1)];
        Point at = frame == 1 ? view({row.xBefore, row.yBefore})
                              : view({result.trace[static_cast<size_t>(frame - 2)].x, result.trace[static_cast<size_t>(frame - 2)].y});
        if (!Finite(at)) continue;
        svg += fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"4.5\" fill=\"white\" stroke=\"{}\" stroke-width=\"2\"/>\n", at.x,
                           at.y, kOperationColour);
        svg += labels.Place(at, std::to_string(frame) + ": " + text, kOperationColour);
    }
}

// A compass with the gravity vector of the first frame, and of the last when it changed.
double DrawGravity(std::string& svg, const ReplayResult& result, double top) {
    double cx = kPanelLeft + 44, cy = top + 40, radius = 32;
    svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"#f5f3ff\" stroke=\"#ddd6fe\"/>\n", cx, cy, radius);
    auto arrow = [&](double gx, double gy, const char* dash) {
        double length = std::hypot(gx, gy);
        if (!(length > 0) || !std::isfinite(length)) return;
        svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.2f}\" y2=\"{:.2f}\" stroke=\"{}\" stroke-width=\"2.5\" "
                           "stroke-dasharray=\"{}\" marker-end=\"url(#gravity-head)\"/>\n",
                           cx, cy, cx + gx / length * (radius - 6), cy + gy / length * (radius - 6), kGravityColour, dash);
    };
    std::string text = "no gravity";
    if (!result.trace.empty()) {
        const ReplayRow& first = result.trace.front();
        const ReplayRow& last = result.trace.back();
        arrow(first.gx, first.gy, "none");
        if (first.gx != last.gx || first.gy != last.gy) arrow(last.gx, last.gy, "4 3");
        if (std::hypot(first.gx, first.gy) > 0) text = fmt::format("gravity ({:.2f}, {:.2f})", Tidy(first.gx), Tidy(first.gy));
        if (first.gx != last.gx || first.gy != last.gy)
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"{}\">at the end ({:.2f}, {:.2f}), dashed</text>\n",
                               cx + radius + 10, cy + 20, kGravityColour, Tidy(last.gx), Tidy(last.gy));
    }
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"{}\">{}</text>\n", cx + radius + 10, cy + 2,
                       kGravityColour, Escaped(text).c_str());
    return top + 2 * radius + 16;
}

std::string DirectionsText(const Json& directions) {
    std::string text;
    for (const Json& direction : directions) text += (text.empty() ? "" : " ") + direction.dump();
    return text.empty() ? "none" : text;
}

double DrawLegend(std::string& svg, const HostScript& script, const PlotLabels& labels, int frames, double top) {
    MovementSettings settings;
    settings.LoadBlock(script.settingsBlock, kSettingsBlockSize, 0);
    OrderedJson fields = SettingsToJson(settings);
    std::vector<std::pair<std::string, std::string>> lines;
    lines.push_back({"Settings", ""});
    for (const auto& [name, value] : fields.items())
        lines.push_back({name, value.is_array() ? DirectionsText(value) : value.dump()});
    lines.push_back({"Host", ""});
    lines.push_back({"start", fmt::format("({}, {})", script.objectX, script.objectY)});
    lines.push_back({"pick", script.pickPolicy == PickPolicy::Random
                                 ? fmt::format("random, seed {}", script.pickSeed)
                                      : std::string(PickPolicyName(script.pickPolicy))});
    lines.push_back({"bounce answer", fmt::format("({}, {})", script.bounceX, script.bounceY)});
    lines.push_back({"time scaling", labels.timeScaling});
    lines.push_back({"frames", std::to_string(frames)});
    svg += "<g font-size=\"12\">\n";
    double y = top;
    for (const auto& [name, value] : lines) {
        if (value.empty()) {
            y += 8;
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-weight=\"bold\" fill=\"#0f172a\">{}</text>\n", kPanelLeft, y,
                               Escaped(name).c_str());
        } else {
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" fill=\"#475569\">{}</text>"
                               "<text x=\"{:.1f}\" y=\"{:.1f}\" fill=\"#0f172a\">{}</text>\n",
                               kPanelLeft + 8, y, Escaped(name).c_str(), kPanelLeft + 130, y, Escaped(value).c_str());
        }
        y += 17;
    }
    svg += "</g>\n";
    return y;
}

double DrawKey(std::string& svg, double top) {
    double x = kPanelLeft + 8, y = top + 8;
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" font-weight=\"bold\" fill=\"#0f172a\">Key</text>\n",
                       kPanelLeft, y);
    y += 18;
    svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\" stroke-width=\"2\"/>\n", x, y - 4,
                       x + 22, y - 4, kPathColour);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"#475569\">path, one point per frame</text>\n",
                       x + 30, y);
    y += 18;
    svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\" stroke-width=\"1.6\" "
                       "marker-end=\"url(#arrow-head)\"/>\n",
                       x, y - 4, x + 20, y - 4, kHeadingColour);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"#475569\">heading, with frame numbers</text>\n", x + 30, y);
    y += 18;
    svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\" stroke-opacity=\"0.45\" "
                       "stroke-width=\"9\" stroke-linecap=\"round\"/>\n",
                       x + 4, y - 4, x + 18, y - 4, kThrustColour);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"#475569\">thrust in that frame</text>\n", x + 30, y);
    y += 18;
    svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\" stroke-width=\"1.5\" "
                       "stroke-dasharray=\"5 4\"/>\n",
                       x, y - 4, x + 22, y - 4, kJumpColour);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"#475569\">jump (placed, bounced, loaded)</text>\n",
                       x + 30, y);
    y += 18;
    svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"4.5\" fill=\"white\" stroke=\"{}\" stroke-width=\"2\"/>\n", x + 11,
                       y - 4, kOperationColour);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"#475569\">operation before that frame</text>\n",
                       x + 30, y);
    return y + 18;
}

}  // namespace

std::string PlotSvg(const HostScript& script, const ReplayResult& result, const PlotLabels& labels) {
    std::vector<Point> points;
    for (const ReplayRow& row : result.trace) {
        points.push_back({row.xBefore, row.yBefore});
        points.push_back({row.x, row.y});
    }
    if (points.empty()) points.push_back({static_cast<double>(script.objectX), static_cast<double>(script.objectY)});
    View view = FitView(points);

    std::string svg = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{:.0f}\" height=\"{:.0f}\" viewBox=\"0 0 {:.0f} {:.0f}\" "
        "font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n",
        kCanvasWidth, kCanvasHeight, kCanvasWidth, kCanvasHeight);
    svg += fmt::format(
        "<defs>\n"
        "<clipPath id=\"plot-area\"><rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\"/></clipPath>\n"
        "<marker id=\"arrow-head\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" markerWidth=\"5\" markerHeight=\"5\" "
        "orient=\"auto\"><path d=\"M0 0 L10 5 L0 10 z\" fill=\"{}\"/></marker>\n"
        "<marker id=\"gravity-head\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" markerWidth=\"4\" markerHeight=\"4\" "
        "orient=\"auto\"><path d=\"M0 0 L10 5 L0 10 z\" fill=\"{}\"/></marker>\n"
        "</defs>\n",
        kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight, kHeadingColour, kGravityColour);
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += fmt::format("<text x=\"{:.1f}\" y=\"32\" font-size=\"18\" font-weight=\"bold\" fill=\"#0f172a\">{}</text>\n",
                       kPlotLeft, Escaped(labels.title).c_str());
    DrawGrid(svg, view);
    svg += "<g clip-path=\"url(#plot-area)\">\n";
    DrawThrust(svg, result, view);
    DrawPath(svg, result, view);
    DrawHeadings(svg, result, view);
    LabelPlacer placer;
    DrawEnds(svg, result, view, placer);
    DrawOperations(svg, script, result, view, placer);
    svg += "</g>\n";
    double y = DrawGravity(svg, result, kPlotTop);
    y = DrawLegend(svg, script, labels, static_cast<int>(result.trace.size()), y + 8);
    DrawKey(svg, y);
    svg += "</svg>\n";
    return svg;
}
