#include "sim/src/plot_path.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "contract/host_contract.h"
#include "formats/author_units.h"
#include "sim/src/figures.h"
#include "sim/src/operation_text.h"
#include "sim/src/plot_font.h"
#include "sim/src/plot_style.h"
#include "torvane/direction.h"

using torvane::DirectionAngle;

namespace {

constexpr double kHeadingLength = 18;
constexpr int kHeadingsWanted = 16;  // about this many heading arrows per run
constexpr int kTimeChunks = 150;     // colour steps along one path
constexpr int kOperationsShown = 12; // per run, so the path stays readable
constexpr double kStillRadius = 0.5; // pixels the object may drift and still count as standing
constexpr double kStillStep = 0.05;  // pixels it may move in one such frame (3 px/s)
constexpr double kSamePlace = 0.5;   // pixels apart at most, every frame, for two runs to fly the same path
constexpr double kTickSize = 11;     // the grid's numbers
constexpr double kAxisTitleX = 18;   // the rotated title of the Y axis, its baseline

Point Before(const ReplayRow& row) { return {row.xBefore, row.yBefore}; }
Point After(const ReplayRow& row) { return {row.x, row.y}; }

std::string TickText(double value) { return fmt::format("{:g}", value); }

// The grid's spacing in pixels: a round number, as fine as the numbers along
// the axes allow without covering each other.
double GridStep(const View& view) {
    double step = NiceStep(std::max(view.maxX() - view.minX, view.maxY() - view.minY), 10);
    for (int coarser = 0; coarser < 12; ++coarser) {
        double widest = 0;
        for (double x : Ticks(view.minX, view.maxX(), step)) widest = std::max(widest, TextWidth(TickText(x), kTickSize));
        if (step * view.scale >= widest + 8 && step * view.scale >= kTickSize + 4) break;
        step = NiceStep(step * 1.5, 1);
    }
    return step;
}

// The widest number down the Y axis.
double WidestYTick(const View& view) {
    double widest = 0;
    for (double y : Ticks(view.minY, view.maxY(), GridStep(view))) widest = std::max(widest, TextWidth(TickText(y), kTickSize));
    return widest;
}

void DrawGrid(std::string& svg, const View& view) {
    const Box& b = view.box;
    svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\" stroke=\"#cbd5e1\"/>\n",
                       b.left, b.top, b.width, b.height, colour::kPlotBackground);
    double step = GridStep(view);
    std::vector<double> xs = Ticks(view.minX, view.maxX(), step), ys = Ticks(view.minY, view.maxY(), step);
    svg += fmt::format("<g stroke=\"{}\" stroke-width=\"1\">\n", colour::kGrid);
    for (double x : xs)
        svg += fmt::format("<line x1=\"{:.2f}\" y1=\"{:.1f}\" x2=\"{:.2f}\" y2=\"{:.1f}\"/>\n", view({x, 0}).x, b.top,
                           view({x, 0}).x, b.bottom());
    for (double y : ys)
        svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.2f}\" x2=\"{:.1f}\" y2=\"{:.2f}\"/>\n", b.left, view({0, y}).y, b.right(),
                           view({0, y}).y);
    svg += "</g>\n";
    // Labels: X along the bottom, Y down the left side, as on screen.
    svg += fmt::format("<g font-size=\"{:g}\" fill=\"{}\">\n", kTickSize, colour::kMuted);
    for (double x : xs)
        svg += fmt::format("<text x=\"{:.2f}\" y=\"{:.1f}\" text-anchor=\"middle\">{}</text>\n", view({x, 0}).x, b.bottom() + 16, TickText(x));
    for (double y : ys)
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.2f}\" text-anchor=\"end\" dominant-baseline=\"middle\">{}</text>\n",
                           b.left - 6, view({0, y}).y, TickText(y));
    svg += "</g>\n";
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"{}\" text-anchor=\"middle\">X (pixels)</text>\n",
                       b.left + b.width / 2, b.bottom() + 34, colour::kHeading);
    svg += fmt::format("<text x=\"{0:g}\" y=\"{1:.1f}\" font-size=\"12\" fill=\"{2}\" text-anchor=\"middle\" "
                       "transform=\"rotate(-90 {0:g} {1:.1f})\">Y (pixels, growing downward)</text>\n",
                       kAxisTitleX, b.top + b.height / 2, colour::kHeading);
}

// The frames [first, end) as path data: one point per frame, a new piece wherever
// the object jumped between frames or the doubles left the finite range.
struct PathData {
    std::string d;
    std::string jumps;  // dashed connections, as <line> elements
};
PathData PathOfFrames(const std::vector<ReplayRow>& trace, size_t first, size_t end, const View& view) {
    PathData data;
    Point last{0, 0};
    bool started = false;
    for (size_t i = first; i < end; ++i) {
        const ReplayRow& row = trace[i];
        Point before = view(Before(row)), after = view(After(row));
        if (!Finite(before) || !Finite(after)) {
            started = false;
            continue;
        }
        bool jumped = started && (row.xBefore != last.x || row.yBefore != last.y);
        if (jumped)
            data.jumps += fmt::format("<line x1=\"{:.2f}\" y1=\"{:.2f}\" x2=\"{:.2f}\" y2=\"{:.2f}\"/>\n", view(last).x, view(last).y,
                                      before.x, before.y);
        if (!started || jumped) data.d += fmt::format("M{:.2f} {:.2f}", before.x, before.y);
        data.d += fmt::format(" L{:.2f} {:.2f}", after.x, after.y);
        last = After(row);
        started = true;
    }
    return data;
}

void DrawJumps(std::string& svg, const std::string& jumps) {
    if (jumps.empty()) return;
    svg += fmt::format("<g stroke=\"{}\" stroke-width=\"1.5\" stroke-dasharray=\"5 4\">\n", colour::kJump) + jumps + "</g>\n";
}

// Thrust frames as a wide translucent band under the path, one piece per run of
// thrust frames so that the band's joints do not darken.
void DrawThrust(std::string& svg, const ReplayResult& result, const View& view) {
    std::string d;
    bool inRun = false;
    Point last{0, 0};
    for (const ReplayRow& row : result.trace) {
        Point from = view(Before(row)), to = view(After(row));
        bool thrust = row.code == kReportThrusted && Finite(from) && Finite(to);
        if (thrust && (!inRun || from.x != last.x || from.y != last.y)) d += fmt::format("M{:.2f} {:.2f}", from.x, from.y);
        if (thrust) d += fmt::format(" L{:.2f} {:.2f}", to.x, to.y);
        inRun = thrust;
        last = to;
    }
    if (d.empty()) return;
    svg += fmt::format("<path id=\"thrust\" d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-opacity=\"0.4\" stroke-width=\"10\" "
                       "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n",
                       d, colour::kThrust);
}

// One run alone: a white halo (the exact path, id flight-path) that keeps crossing
// and doubled-back stretches apart, then the path again in chunks coloured by time.
void DrawTimedPath(std::string& svg, const ReplayResult& result, const View& view) {
    const std::vector<ReplayRow>& trace = result.trace;
    PathData whole = PathOfFrames(trace, 0, trace.size(), view);
    DrawJumps(svg, whole.jumps);
    svg += fmt::format("<path id=\"flight-path\" d=\"{}\" fill=\"none\" stroke=\"white\" stroke-width=\"5\" "
                       "stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n",
                       whole.d);
    size_t chunk = std::max<size_t>(1, (trace.size() + kTimeChunks - 1) / kTimeChunks);
    double last = std::max<double>(1, static_cast<double>(trace.size()) - 1);
    svg += "<g fill=\"none\" stroke-width=\"2.2\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
    for (size_t first = 0; first < trace.size(); first += chunk) {
        size_t end = std::min(trace.size(), first + chunk);
        PathData piece = PathOfFrames(trace, first, end, view);
        if (!piece.d.empty())
            svg += fmt::format("<path d=\"{}\" stroke=\"{}\"/>\n", piece.d, TimeRamp(static_cast<double>(first + end - 1) / 2 / last));
    }
    svg += "</g>\n";
}

// One run of several in its colour over a white halo; `dashes` shares its line
// with runs that fly the same path.
void DrawRunPath(std::string& svg, const ReplayResult& result, const View& view, size_t index, const std::string& dashes) {
    PathData whole = PathOfFrames(result.trace, 0, result.trace.size(), view);
    DrawJumps(svg, whole.jumps);
    svg += fmt::format("<path d=\"{0}\" fill=\"none\" stroke=\"white\" stroke-width=\"5\" stroke-linejoin=\"round\"/>\n"
                       "<path id=\"flight-path-{1}\" d=\"{0}\" fill=\"none\" stroke=\"{2}\" stroke-width=\"2.2\" "
                       "stroke-linejoin=\"round\"{3}/>\n",
                       whole.d, index + 1, RunColour(index), dashes);
}

// The heading every few frames, as a short arrow the way the object faces; an
// arrow that would crowd the one before it (a slow stretch) is left out.
void DrawHeadings(std::string& svg, const ReplayResult& result, const View& view) {
    size_t every = std::max<size_t>(1, (result.trace.size() + kHeadingsWanted - 1) / kHeadingsWanted);
    std::string arrows;
    Point previous{HUGE_VAL, HUGE_VAL};
    for (size_t i = every - 1; i < result.trace.size(); i += every) {
        const ReplayRow& row = result.trace[i];
        Point at = view(After(row));
        if (!Finite(at) || std::hypot(at.x - previous.x, at.y - previous.y) < kHeadingLength) continue;
        previous = at;
        // The direction's unit vector (cos, -sin) already points the way the object
        // faces in screen coordinates.
        double angle = DirectionAngle(row.direction);
        double dx = std::cos(angle), dy = -std::sin(angle);
        arrows += fmt::format("<line x1=\"{:.2f}\" y1=\"{:.2f}\" x2=\"{:.2f}\" y2=\"{:.2f}\"/>\n", at.x, at.y,
                              at.x + dx * kHeadingLength, at.y + dy * kHeadingLength);
    }
    svg += fmt::format("<g stroke=\"{}\" stroke-width=\"1.4\" marker-end=\"url(#arrow-head)\">\n", colour::kHeading) + arrows + "</g>\n";
}

// Marks on the path and the labels that go with them. Every mark is drawn and
// kept clear first; then the labels are placed, those that must show before the
// frame numbers, which are left out where they would cover something. Comparing
// runs, the same label at the same place from several runs is written once,
// for all of them ("1, 2: start").
struct PendingLabel {
    Point at;
    std::string text;
    std::vector<size_t> runs;  // the runs it stands for; empty when the plot shows one run
    std::string colour;
    const char* className;
    bool optional;
    bool numbered;  // names its runs in front of the text
};

std::string RunNumbers(const std::vector<size_t>& runs) {
    std::string numbers;
    for (size_t run : runs) numbers += (numbers.empty() ? "" : ", ") + std::to_string(run + 1);
    return numbers;
}

struct Marks {
    std::string svg;
    std::vector<std::pair<Point, double>> kept;  // centre, radius
    std::vector<Box> keptBoxes;
    std::vector<PendingLabel> labels;
    std::vector<std::pair<Point, int>> stacks;  // how many end marks lie on a spot already

    void Mark(Point at, double radius, const std::string& element) {
        svg += element;
        kept.push_back({at, radius});
    }
    // How many start or end marks were drawn at this spot before: each next one
    // draws a wider ring, so that every run's colour shows.
    int Stacked(Point at) {
        for (auto& [spot, count] : stacks)
            if (std::hypot(spot.x - at.x, spot.y - at.y) < 1) return count++;
        stacks.push_back({at, 1});
        return 0;
    }
    void Add(PendingLabel label) {
        for (PendingLabel& other : labels)
            if (other.text == label.text && other.className == label.className && std::hypot(other.at.x - label.at.x, other.at.y - label.at.y) < 1.5) {
                other.runs.insert(other.runs.end(), label.runs.begin(), label.runs.end());
                return;
            }
        labels.push_back(std::move(label));
    }
    std::string Labels(const Box& area) const {
        LabelPlacer placer(area);
        for (const auto& [at, radius] : kept) placer.Reserve(at, radius);
        for (const Box& box : keptBoxes) placer.Reserve(box);
        std::string text;
        for (bool optional : {false, true})
            for (const PendingLabel& label : labels) {
                if (label.optional != optional) continue;
                std::string shown = label.numbered && !label.runs.empty() ? RunNumbers(label.runs) + ": " + label.text : label.text;
                std::string colour = label.runs.size() > 1 ? colour::kText : label.colour;
                if (!optional) text += placer.Place(label.at, shown, colour, label.className);
                else if (auto placed = placer.TryPlace(label.at, shown, colour, label.className, 10)) text += *placed;
            }
        return text;
    }
};

// The runs a mark of run `index` stands for: none when the plot shows one run.
std::vector<size_t> RunsOf(const char* runColour, size_t index) { return runColour != nullptr ? std::vector<size_t>{index} : std::vector<size_t>{}; }

// Every few frames a dot with the frame's number.
void MarkFrameTicks(Marks& marks, const ReplayResult& result, const View& view, const char* runColour, size_t index) {
    if (result.trace.empty()) return;
    double frames = static_cast<double>(result.trace.size());
    size_t every = static_cast<size_t>(NiceStep(frames, 10));
    Point previous{HUGE_VAL, HUGE_VAL};
    // The last frame has the end's mark and label instead.
    for (size_t frame = every; frame < result.trace.size(); frame += every) {
        Point at = view(After(result.trace[frame - 1]));
        // Where the object lingers, one number stands for the ticks piled on it.
        if (!Finite(at) || std::hypot(at.x - previous.x, at.y - previous.y) < 6) continue;
        previous = at;
        std::string fill = runColour != nullptr ? runColour : TimeRamp((static_cast<double>(frame) - 1) / std::max(1.0, frames - 1));
        marks.Mark(at, 3,
                   fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"3\" fill=\"{}\" stroke=\"white\" stroke-width=\"1\"/>\n", at.x,
                               at.y, fill));
        marks.Add({at, std::to_string(frame), RunsOf(runColour, index), runColour != nullptr ? runColour : colour::kMuted, "frame-tick",
                   true, false});
    }
}

void MarkStill(Marks& marks, const ReplayResult& result, const View& view, const char* runColour, size_t index) {
    for (const StillSpan& span : StillSpans(result)) {
        Point at = view(span.at);
        if (!Finite(at)) continue;
        double frames = span.lastFrame - span.firstFrame + 1;
        double radius = 7 + std::min(9.0, std::log2(frames));
        marks.Mark(at, radius,
                   fmt::format("<circle class=\"still\" cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"{:.1f}\" fill=\"none\" stroke=\"{}\" "
                               "stroke-width=\"2\" stroke-dasharray=\"3 2\"/>\n",
                               at.x, at.y, radius, colour::kStill));
        marks.Add({at, fmt::format("still, frames {}\u2013{} ({:.2f} s)", span.firstFrame, span.lastFrame, units::SecondsOfFrames(frames)),
                   RunsOf(runColour, index), colour::kStill, "still-label", false, true});
    }
}

void MarkEnds(Marks& marks, const ReplayResult& result, const View& view, const char* runColour, size_t index) {
    if (result.trace.empty()) return;
    Point start = view(Before(result.trace.front())), end = view(After(result.trace.back()));
    const char* startColour = runColour != nullptr ? runColour : colour::kStart;
    const char* endColour = runColour != nullptr ? runColour : colour::kEnd;
    if (Finite(start)) {
        int below = marks.Stacked(start);
        double ring = 7 + 3.5 * below;
        marks.Mark(start, ring + 1,
                   below == 0 ? fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"7\" fill=\"{}\" stroke=\"white\" stroke-width=\"2\"/>\n",
                                            start.x, start.y, startColour)
                              : fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"{:g}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2.5\"/>\n",
                                            start.x, start.y, ring, startColour));
        marks.Add({start, "start", RunsOf(runColour, index), startColour, "end-label", false, true});
    }
    if (Finite(end)) {
        int below = marks.Stacked(end);
        double size = 12 + 7 * below;
        marks.Mark(end, 9 + 5 * below,
                   fmt::format("<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"{:g}\" height=\"{:g}\" fill=\"{}\" stroke=\"{}\" "
                               "stroke-width=\"2\" transform=\"rotate(45 {:.2f} {:.2f})\"/>\n",
                               end.x - size / 2, end.y - size / 2, size, size, below == 0 ? endColour : "none",
                               below == 0 ? "white" : endColour, end.x, end.y));
        marks.Add({end, "end (frame " + std::to_string(result.trace.back().frame) + ")", RunsOf(runColour, index), endColour, "end-label",
                   false, true});
    }
}

// Each operation marked where the object was when the host carried it out, with
// its frame, what it was and what a query answered.
void MarkOperations(Marks& marks, const PlottedRun& run, const View& view, const char* runColour, size_t runIndex) {
    const ReplayResult& result = *run.result;
    std::vector<std::pair<int32_t, std::string>> events;  // frame about to run, label
    for (const OperationEvent& event : OperationEvents(*run.script, result)) {
        std::string text = event.text + (event.answer ? " = " + std::to_string(*event.answer) : "");
        if (!events.empty() && events.back().first == event.beforeFrame)
            events.back().second += ", " + text;
        else if (static_cast<int>(events.size()) < kOperationsShown)
            events.push_back({event.beforeFrame, std::to_string(event.beforeFrame) + ": " + text});
    }
    const char* markColour = runColour != nullptr ? runColour : colour::kOperation;
    for (const auto& [frame, text] : events) {
        // Where the object was when the host acted: the end of the frame before.
        size_t index = static_cast<size_t>(frame - 1);
        Point at = view(index == 0 ? Before(result.trace[0]) : After(result.trace[index - 1]));
        if (!Finite(at)) continue;
        marks.Mark(at, 5,
                   fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"4.5\" fill=\"white\" stroke=\"{}\" stroke-width=\"2\"/>\n",
                               at.x, at.y, markColour));
        marks.Add({at, text, RunsOf(runColour, runIndex), markColour, "operation-label", false, false});
    }
}

// The scale bar in the box's lower left corner; returns the room it takes.
Box DrawScaleBar(std::string& svg, const View& view) {
    double pixels = NiceStep(110 / view.scale, 1);
    double length = pixels * view.scale;
    if (!std::isfinite(length) || !(length > 0)) return {0, 0, 0, 0};
    double x = view.box.left + 14, y = view.box.bottom() - 14;
    svg += fmt::format("<g id=\"scale-bar\" stroke=\"{0}\" stroke-width=\"2\"><line x1=\"{1:.1f}\" y1=\"{3:.1f}\" x2=\"{2:.1f}\" "
                       "y2=\"{3:.1f}\"/><line x1=\"{1:.1f}\" y1=\"{4:.1f}\" x2=\"{1:.1f}\" y2=\"{3:.1f}\"/><line x1=\"{2:.1f}\" "
                       "y1=\"{4:.1f}\" x2=\"{2:.1f}\" y2=\"{3:.1f}\"/></g>\n",
                       colour::kText, x, x + length, y, y - 5);
    std::string text = fmt::format("{:g} px", pixels);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"11\" fill=\"{}\" text-anchor=\"middle\">{}</text>\n",
                       x + length / 2, y - 6, colour::kText, text);
    double textWidth = TextWidth(text, 11);
    double left = std::min(x, x + length / 2 - textWidth / 2) - 2, right = std::max(x + length, x + length / 2 + textWidth / 2) + 2;
    return {left, y - 6 - 11 - 2, right - left, 11 + 2 + 6 + 3};
}

// Whether two runs fly the same path: as many frames, each within kSamePlace.
bool SamePath(const ReplayResult& a, const ReplayResult& b) {
    if (a.trace.size() != b.trace.size()) return false;
    auto near = [](Point p, Point q) { return Finite(p) == Finite(q) && (!Finite(p) || std::hypot(p.x - q.x, p.y - q.y) <= kSamePlace); };
    for (size_t i = 0; i < a.trace.size(); ++i)
        if (!near(After(a.trace[i]), After(b.trace[i])) || !near(Before(a.trace[i]), Before(b.trace[i]))) return false;
    return true;
}

}  // namespace

std::vector<std::vector<size_t>> GroupsOfSame(size_t count, const std::function<bool(size_t, size_t)>& same) {
    std::vector<std::vector<size_t>> groups;
    for (size_t i = 0; i < count; ++i) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const std::vector<size_t>& g) { return same(g[0], i); });
        if (group != groups.end()) group->push_back(i);
        else groups.push_back({i});
    }
    std::erase_if(groups, [](const std::vector<size_t>& group) { return group.size() < 2; });
    return groups;
}

std::vector<std::vector<size_t>> SamePathGroups(const std::vector<PlottedRun>& runs) {
    return GroupsOfSame(runs.size(), [&](size_t a, size_t b) { return SamePath(*runs[a].result, *runs[b].result); });
}

std::string SharedLineDashes(const std::vector<std::vector<size_t>>& groups, size_t run, double dash) {
    for (const std::vector<size_t>& group : groups)
        if (auto member = std::find(group.begin(), group.end(), run); member != group.end())
            return fmt::format(" stroke-dasharray=\"{:g} {:g}\" stroke-dashoffset=\"{:g}\"", dash, dash * static_cast<double>(group.size() - 1),
                               -dash * static_cast<double>(member - group.begin()));
    return "";
}

std::vector<StillSpan> StillSpans(const ReplayResult& result) {
    std::vector<StillSpan> spans;
    const std::vector<ReplayRow>& trace = result.trace;
    size_t i = 0;
    while (i < trace.size()) {
        Point anchor = Before(trace[i]);
        size_t j = i;
        // Extend while every frame barely moves, ends near the anchor and nothing
        // jumps in between.
        while (j < trace.size() && std::hypot(trace[j].x - trace[j].xBefore, trace[j].y - trace[j].yBefore) <= kStillStep &&
               std::hypot(trace[j].x - anchor.x, trace[j].y - anchor.y) <= kStillRadius &&
               (j == i || (trace[j].xBefore == trace[j - 1].x && trace[j].yBefore == trace[j - 1].y)))
            ++j;
        if (static_cast<int32_t>(j - i) >= kStillFramesShown) {
            spans.push_back({trace[i].frame, trace[j - 1].frame, anchor});
            i = j;
        } else {
            ++i;
        }
    }
    return spans;
}

View PathView(const std::vector<PlottedRun>& runs, Box box) {
    std::vector<Point> points;
    for (const PlottedRun& run : runs) {
        for (const ReplayRow& row : run.result->trace) {
            points.push_back(Before(row));
            points.push_back(After(row));
        }
        if (run.result->trace.empty()) points.push_back({static_cast<double>(run.script->objectX), static_cast<double>(run.script->objectY)});
    }
    // The numbers down the Y axis stay clear of its title: wide ones narrow the box.
    View view = FitView(points, box);
    for (int attempt = 0; attempt < 3; ++attempt) {
        double room = box.left - 6 - (kAxisTitleX + kFontDescent * 12) - 4;
        double wanted = WidestYTick(view);
        if (wanted <= room) break;
        box.left += wanted - room;
        box.width -= wanted - room;
        view = FitView(points, box);
    }
    return view;
}

void DrawPathPanel(std::string& svg, const std::vector<PlottedRun>& runs, const View& view) {
    DrawGrid(svg, view);
    svg += "<g clip-path=\"url(#path-area)\">\n";
    bool single = runs.size() == 1;
    if (single) {
        DrawThrust(svg, *runs[0].result, view);
        DrawTimedPath(svg, *runs[0].result, view);
        DrawHeadings(svg, *runs[0].result, view);
    } else {
        std::vector<std::vector<size_t>> groups = SamePathGroups(runs);
        for (size_t i = 0; i < runs.size(); ++i) DrawRunPath(svg, *runs[i].result, view, i, SharedLineDashes(groups, i, 8));
    }
    Marks marks;
    for (size_t i = 0; i < runs.size(); ++i) {
        const char* runColour = single ? nullptr : RunColour(i);
        MarkEnds(marks, *runs[i].result, view, runColour, i);
        MarkStill(marks, *runs[i].result, view, runColour, i);
        MarkOperations(marks, runs[i], view, runColour, i);
        MarkFrameTicks(marks, *runs[i].result, view, runColour, i);
    }
    svg += marks.svg;
    svg += "</g>\n";
    marks.keptBoxes.push_back(DrawScaleBar(svg, view));
    // The labels outside the clip: placed inside the box, and never cut by its edge.
    svg += marks.Labels(view.box);
}
