#include "sim/src/plot_path.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "contract/host_contract.h"
#include "core/motion/direction.h"
#include "sim/src/author_units.h"
#include "sim/src/operation_text.h"
#include "sim/src/plot_style.h"

namespace {

constexpr double kHeadingLength = 18;
constexpr int kHeadingsWanted = 16;  // about this many heading arrows per run
constexpr int kTimeChunks = 150;     // colour steps along one path
constexpr int kOperationsShown = 12; // per run, so the path stays readable
constexpr double kStillRadius = 0.5; // pixels the object may drift and still count as standing
constexpr double kStillStep = 0.05;  // pixels it may move in one such frame (3 px/s)

Point Before(const ReplayRow& row) { return {row.xBefore, row.yBefore}; }
Point After(const ReplayRow& row) { return {row.x, row.y}; }

void DrawGrid(std::string& svg, const View& view) {
    const Box& b = view.box;
    svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\" stroke=\"#cbd5e1\"/>\n",
                       b.left, b.top, b.width, b.height, colour::kPlotBackground);
    double step = NiceStep(std::max(view.maxX() - view.minX, view.maxY() - view.minY), 10);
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
    svg += fmt::format("<g font-size=\"11\" fill=\"{}\">\n", colour::kMuted);
    for (double x : xs)
        svg += fmt::format("<text x=\"{:.2f}\" y=\"{:.1f}\" text-anchor=\"middle\">{:g}</text>\n", view({x, 0}).x, b.bottom() + 16, x);
    for (double y : ys)
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.2f}\" text-anchor=\"end\" dominant-baseline=\"middle\">{:g}</text>\n",
                           b.left - 6, view({0, y}).y, y);
    svg += "</g>\n";
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"{}\" text-anchor=\"middle\">X (pixels)</text>\n",
                       b.left + b.width / 2, b.bottom() + 34, colour::kHeading);
    svg += fmt::format("<text x=\"18\" y=\"{0:.1f}\" font-size=\"12\" fill=\"{1}\" text-anchor=\"middle\" "
                       "transform=\"rotate(-90 18 {0:.1f})\">Y (pixels, growing downward)</text>\n",
                       b.top + b.height / 2, colour::kHeading);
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

void DrawRunPath(std::string& svg, const ReplayResult& result, const View& view, size_t index) {
    PathData whole = PathOfFrames(result.trace, 0, result.trace.size(), view);
    DrawJumps(svg, whole.jumps);
    svg += fmt::format("<path d=\"{0}\" fill=\"none\" stroke=\"white\" stroke-width=\"5\" stroke-linejoin=\"round\"/>\n"
                       "<path id=\"flight-path-{1}\" d=\"{0}\" fill=\"none\" stroke=\"{2}\" stroke-width=\"2.2\" "
                       "stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n",
                       whole.d, index + 1, RunColour(index));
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
// frame numbers, which are left out where they would cover something.
struct PendingLabel {
    Point at;
    std::string text;
    std::string colour;
    const char* className;
    bool optional;
};
struct Marks {
    std::string svg;
    std::vector<std::pair<Point, double>> kept;  // centre, radius
    std::vector<PendingLabel> labels;

    void Mark(Point at, double radius, const std::string& element) {
        svg += element;
        kept.push_back({at, radius});
    }
    std::string Labels(const Box& area) const {
        LabelPlacer placer(area);
        for (const auto& [at, radius] : kept) placer.Reserve(at, radius);
        std::string text;
        for (const PendingLabel& label : labels)
            if (!label.optional) text += placer.Place(label.at, label.text, label.colour.c_str(), label.className);
        for (const PendingLabel& label : labels)
            if (label.optional)
                if (auto placed = placer.TryPlace(label.at, label.text, label.colour.c_str(), label.className, 10)) text += *placed;
        return text;
    }
};

// Every few frames a dot with the frame's number.
void MarkFrameTicks(Marks& marks, const ReplayResult& result, const View& view, const char* runColour) {
    if (result.trace.empty()) return;
    double frames = static_cast<double>(result.trace.size());
    size_t every = static_cast<size_t>(NiceStep(frames, 10));
    Point previous{HUGE_VAL, HUGE_VAL};
    for (size_t frame = every; frame <= result.trace.size(); frame += every) {
        Point at = view(After(result.trace[frame - 1]));
        // Where the object lingers, one number stands for the ticks piled on it.
        if (!Finite(at) || std::hypot(at.x - previous.x, at.y - previous.y) < 6) continue;
        previous = at;
        std::string fill = runColour != nullptr ? runColour : TimeRamp((static_cast<double>(frame) - 1) / std::max(1.0, frames - 1));
        marks.Mark(at, 3,
                   fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"3\" fill=\"{}\" stroke=\"white\" stroke-width=\"1\"/>\n", at.x,
                               at.y, fill));
        marks.labels.push_back({at, std::to_string(frame), runColour != nullptr ? runColour : colour::kMuted, "frame-tick", true});
    }
}

void MarkStill(Marks& marks, const ReplayResult& result, const View& view) {
    for (const StillSpan& span : StillSpans(result)) {
        Point at = view(span.at);
        if (!Finite(at)) continue;
        double frames = span.lastFrame - span.firstFrame + 1;
        double radius = 7 + std::min(9.0, std::log2(frames));
        marks.Mark(at, radius,
                   fmt::format("<circle class=\"still\" cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"{:.1f}\" fill=\"none\" stroke=\"{}\" "
                               "stroke-width=\"2\" stroke-dasharray=\"3 2\"/>\n",
                               at.x, at.y, radius, colour::kStill));
        marks.labels.push_back({at,
                                fmt::format("still, frames {}\u2013{} ({:.2f} s)", span.firstFrame, span.lastFrame, SecondsOfFrames(frames)),
                                colour::kStill, "still-label", false});
    }
}

void MarkEnds(Marks& marks, const ReplayResult& result, const View& view, const char* runColour, const std::string& prefix) {
    if (result.trace.empty()) return;
    Point start = view(Before(result.trace.front())), end = view(After(result.trace.back()));
    const char* startColour = runColour != nullptr ? runColour : colour::kStart;
    const char* endColour = runColour != nullptr ? runColour : colour::kEnd;
    if (Finite(start)) {
        marks.Mark(start, 8,
                   fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"7\" fill=\"{}\" stroke=\"white\" stroke-width=\"2\"/>\n",
                               start.x, start.y, startColour));
        marks.labels.push_back({start, prefix + "start", startColour, "end-label", false});
    }
    if (Finite(end)) {
        marks.Mark(end, 9,
                   fmt::format("<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"12\" height=\"12\" fill=\"{}\" stroke=\"white\" "
                               "stroke-width=\"2\" transform=\"rotate(45 {:.2f} {:.2f})\"/>\n",
                               end.x - 6, end.y - 6, endColour, end.x, end.y));
        marks.labels.push_back({end, prefix + "end (frame " + std::to_string(result.trace.back().frame) + ")", endColour, "end-label", false});
    }
}

// Each operation marked where the object was when the host carried it out, with
// its frame, what it was and what a query answered.
void MarkOperations(Marks& marks, const PlottedRun& run, const View& view, const char* runColour) {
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
        marks.labels.push_back({at, text, markColour, "operation-label", false});
    }
}

void DrawScaleBar(std::string& svg, const View& view) {
    double pixels = NiceStep(110 / view.scale, 1);
    double length = pixels * view.scale;
    if (!std::isfinite(length) || !(length > 0)) return;
    double x = view.box.left + 14, y = view.box.bottom() - 14;
    svg += fmt::format("<g id=\"scale-bar\" stroke=\"{0}\" stroke-width=\"2\"><line x1=\"{1:.1f}\" y1=\"{3:.1f}\" x2=\"{2:.1f}\" "
                       "y2=\"{3:.1f}\"/><line x1=\"{1:.1f}\" y1=\"{4:.1f}\" x2=\"{1:.1f}\" y2=\"{3:.1f}\"/><line x1=\"{2:.1f}\" "
                       "y1=\"{4:.1f}\" x2=\"{2:.1f}\" y2=\"{3:.1f}\"/></g>\n",
                       colour::kText, x, x + length, y, y - 5);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"11\" fill=\"{}\" text-anchor=\"middle\">{:g} px</text>\n",
                       x + length / 2, y - 6, colour::kText, pixels);
}

}  // namespace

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

View PathView(const std::vector<PlottedRun>& runs) {
    std::vector<Point> points;
    for (const PlottedRun& run : runs) {
        for (const ReplayRow& row : run.result->trace) {
            points.push_back(Before(row));
            points.push_back(After(row));
        }
        if (run.result->trace.empty()) points.push_back({static_cast<double>(run.script->objectX), static_cast<double>(run.script->objectY)});
    }
    return FitView(points, layout::kPath);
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
        for (size_t i = 0; i < runs.size(); ++i) DrawRunPath(svg, *runs[i].result, view, i);
    }
    Marks marks;
    for (size_t i = 0; i < runs.size(); ++i) {
        const char* runColour = single ? nullptr : RunColour(i);
        MarkEnds(marks, *runs[i].result, view, runColour, single ? "" : fmt::format("{}: ", i + 1));
        if (single) MarkStill(marks, *runs[i].result, view);
        MarkOperations(marks, runs[i], view, runColour);
        MarkFrameTicks(marks, *runs[i].result, view, runColour);
    }
    svg += marks.svg + marks.Labels(view.box);
    svg += "</g>\n";
    DrawScaleBar(svg, view);
}
