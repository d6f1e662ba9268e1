/*
 * Appends two charts over time to the caller's SVG string, one of speed and one of direction. Each
 * draws its frame first, then the grid and lines, because later SVG elements paint over earlier
 * ones. Horizontal positions come from a FrameAxis as long as the longest run, so all runs share
 * one time scale; vertical ones come from an Axis, which for speed is fitted to the data first. A
 * single run has fixed colours by kind of line, while several runs are told apart by colour, with
 * dashes where their lines coincide.
 */
#include "sim/src/plot_charts.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "contract/host_contract.h"
#include "formats/author_units.h"
#include "sim/src/figures.h"
#include "sim/src/plot_font.h"
#include "sim/src/plot_path.h"
#include "sim/src/plot_style.h"
#include "sim/src/plot_view.h"

namespace {

size_t MostFrames(const std::vector<PlottedRun>& runs) {
    // Starting at 1 keeps FrameAxis from dividing by zero when there are no runs or the traces are
    // empty.
    size_t frames = 1;
    for (const PlottedRun& run : runs) frames = std::max(frames, run.result->trace.size());
    return frames;
}

// Frame f (from 1) across a chart, its centre half a frame in from each edge.
struct FrameAxis {
    Box box;
    double frames;
    // With 100 frames over a width of 500, frame 1 is at 2.5 and frame 100 at 497.5 from the left.
    // Half frames are valid too: 0.5 is the left edge and 100.5 the right, which the direction
    // chart uses to draw a frame's full width.
    double operator()(double frame) const { return box.left + (frame - 0.5) / frames * box.width; }
};

void DrawFrameLabels(std::string& svg, const FrameAxis& x, const Box& box) {
    svg += fmt::format("<g font-size=\"11\" fill=\"{}\" text-anchor=\"middle\">\n", colour::kMuted);
    for (double frame : Ticks(1, x.frames, NiceStep(x.frames, 10)))
        svg += fmt::format("<text x=\"{:.2f}\" y=\"{:.1f}\">{:g}</text>\n", x(frame), box.bottom() + 14, frame);
    svg += "</g>\n";
}

// Must come before the chart's other elements, as its filled rectangle would cover them. The title
// goes into the markup unescaped, so it has to be free of characters such as & and <, and its
// baseline lies 8 above the box, where the caller leaves room.
void DrawChartFrame(std::string& svg, const Box& box, const char* title) {
    svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\" stroke=\"#cbd5e1\"/>\n", box.left,
                       box.top, box.width, box.height, colour::kPlotBackground);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"13\" font-weight=\"bold\" fill=\"{}\">{}</text>\n", box.left,
                       box.top - 8, colour::kText, title);
}

// A line over the frames: one point per frame, broken where the value is not finite.
std::string LinePath(const std::vector<double>& values, const FrameAxis& x, const Axis& y) {
    std::string d;
    bool drawing = false;
    for (size_t i = 0; i < values.size(); ++i) {
        double value = values[i];
        // Printed as text, nan or inf would make the path data invalid. The next finite value
        // starts again with M, so 1, nan, 3, 4 gives a move, a gap, then a move and a line.
        if (!std::isfinite(value)) {
            drawing = false;
            continue;
        }
        // Rows are indexed from 0 but frames count from 1.
        d += fmt::format("{}{:.2f} {:.2f}", drawing ? " L" : "M", x(static_cast<double>(i + 1)), y(value));
        drawing = true;
    }
    return d;
}

// The runs whose `field` is the same on every frame.
std::vector<std::vector<size_t>> SameSeries(const std::vector<PlottedRun>& runs, int32_t ReplayRow::*field) {
    return GroupsOfSame(runs.size(), [&](size_t a, size_t b) {
        const std::vector<ReplayRow>& first = runs[a].result->trace;
        const std::vector<ReplayRow>& second = runs[b].result->trace;
        // With both ends given, std::equal is false for traces of different length, so a run that
        // stops a frame earlier is not grouped with the longer one.
        return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                          [&](const ReplayRow& p, const ReplayRow& q) { return p.*field == q.*field; });
    });
}

struct SpeedRange {
    // The least range shown; it also keeps the span above zero when nothing moves or there are no
    // runs.
    double low = 0, high = 10;
    // The highest finite internal speed, kept even when it lies beyond the chart, because the
    // legend quotes it.
    double internalHighest = 0;
    bool internalOffChart = false;
};

SpeedRange RangeOf(const std::vector<PlottedRun>& runs) {
    SpeedRange range;
    double hostHighest = 0;
    for (const PlottedRun& run : runs)
        for (const ReplayRow& row : run.result->trace) {
            hostHighest = std::max<double>(hostHighest, row.speed);
            // Falls below 0 only if a host speed is negative.
            range.low = std::min<double>(range.low, row.speed);
            double internal = std::hypot(row.vx, row.vy);
            // One infinite or nan velocity would otherwise spoil the scale for all runs.
            if (std::isfinite(internal)) range.internalHighest = std::max(range.internalHighest, internal);
        }
    // The internal speed may run far past the cap; the chart shows it up to half as
    // much again as the cap (or the host's highest), then says where it went.
    double limit = 1.5 * std::max<double>(hostHighest, kSpeedCap);
    // With a cap of 250 and host speeds up to it, the limit is 375: an internal peak of 300 sets
    // the top at 300, while one of 900 sets it at 375 and counts as off the chart.
    range.high = std::max({range.high, hostHighest, std::min(range.internalHighest, limit)});
    range.internalOffChart = range.internalHighest > range.high;
    double step = NiceStep(range.high - range.low, 5);
    // Both ends move outwards to whole steps: a step of 100 takes a top of 375 to 400 and a bottom
    // of -20 to -100.
    range.high = std::ceil(range.high / step) * step;
    range.low = std::floor(range.low / step) * step;
    return range;
}

}  // namespace

void DrawSpeedChart(std::string& svg, const std::vector<PlottedRun>& runs, const Box& box) {
    DrawChartFrame(svg, box, "Speed");
    FrameAxis x{box, static_cast<double>(MostFrames(runs))};
    SpeedRange range = RangeOf(runs);
    Axis y{range.low, range.high, box.top, box.bottom()};

    double step = NiceStep(range.high - range.low, 5);
    svg += fmt::format("<g font-size=\"11\" fill=\"{}\">\n", colour::kMuted);
    // Each grid line is labelled on both sides, in speed units on the left and px/s on the right,
    // so the box needs free margins there.
    for (double value : Ticks(range.low, range.high, step)) {
        svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.2f}\" x2=\"{:.1f}\" y2=\"{:.2f}\" stroke=\"{}\"/>\n", box.left, y(value),
                           box.right(), y(value), colour::kGrid);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.2f}\" text-anchor=\"end\" dominant-baseline=\"middle\">{:g}</text>\n",
                           box.left - 6, y(value), value);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.2f}\" dominant-baseline=\"middle\">{:g} px/s</text>\n", box.right() + 6,
                           y(value), units::PxPerSecondOfSpeed(value));
    }
    svg += "</g>\n";
    // The range follows the speeds reached, so with slow runs the chart may end below the cap, and
    // the line would then land outside the box.
    if (kSpeedCap <= range.high) {
        svg += fmt::format("<line id=\"speed-cap\" x1=\"{:.1f}\" y1=\"{:.2f}\" x2=\"{:.1f}\" y2=\"{:.2f}\" stroke=\"{}\" "
                           "stroke-width=\"1.5\" stroke-dasharray=\"2 3\"/>\n",
                           box.left, y(kSpeedCap), box.right(), y(kSpeedCap), colour::kCap);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.2f}\" font-size=\"11\" fill=\"{}\" text-anchor=\"end\">the host's cap, {}</text>\n",
                           box.right() - 4, y(kSpeedCap) - 4, colour::kCap, kSpeedCap);
    }

    // With one run, colour separates the host's speed from the internal one; with several, colour
    // names the run, and the dashes of the internal line do that job.
    bool single = runs.size() == 1;
    // Runs of the very same speeds share one line, dashed in turn.
    std::vector<std::vector<size_t>> groups = SameSeries(runs, &ReplayRow::speed);
    for (size_t i = 0; i < runs.size(); ++i) {
        std::vector<double> host, internal;
        for (const ReplayRow& row : runs[i].result->trace) {
            host.push_back(row.speed);
            // Speeds above the range, infinity included, run along the top edge. A nan stays nan,
            // since std::min returns its first argument when the comparison is false, and LinePath
            // then breaks the line.
            internal.push_back(std::min(std::hypot(row.vx, row.vy), range.high));
        }
        const char* hostColour = single ? colour::kHostSpeed : RunColour(i);
        const char* internalColour = single ? colour::kInternalSpeed : RunColour(i);
        // Drawn before the host's line, which therefore stays visible on top where the two agree.
        svg += fmt::format("<path id=\"speed-internal-{}\" d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"1.6\" "
                           "stroke-dasharray=\"6 3\"/>\n",
                           i + 1, LinePath(internal, x, y), internalColour);
        svg += fmt::format("<path id=\"speed-host-{}\" d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\"{}/>\n", i + 1,
                           LinePath(host, x, y), hostColour, SharedLineDashes(groups, i, 6));
    }
    // The legend of the lines, on the title's line.
    double lx = box.left + 62, ly = box.top - 8;
    svg += fmt::format("<g font-size=\"11\" fill=\"{}\">\n", colour::kText);
    // With several runs no single run's colour fits the entry, so the sample line takes the text
    // colour.
    svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\" stroke-width=\"2\"/>"
                       "<text x=\"{:.1f}\" y=\"{:.1f}\">the host's speed (capped)</text>\n",
                       lx, ly - 4, lx + 20, ly - 4, single ? colour::kHostSpeed : colour::kText, lx + 25, ly);
    // Where the internal speed went off the chart: on the legend's line while that
    // fits, else on a line of its own above it.
    std::string internalText = "internal speed |v| (not capped)", offChart;
    if (range.internalOffChart)
        offChart = fmt::format("up to {:.0f} ({:.0f} px/s) off the chart", range.internalHighest, units::PxPerSecondOfSpeed(range.internalHighest));
    lx += 175;
    // Measures the joined text as it would be drawn, 25 right of the sample line's start. Clearing
    // offChart marks it as placed, so the separate line further down is skipped.
    if (!offChart.empty() && lx + 25 + TextWidth(internalText + ", " + offChart, 11) <= box.right()) {
        internalText += ", " + offChart;
        offChart.clear();
    }
    svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\" stroke-width=\"1.6\" "
                       "stroke-dasharray=\"6 3\"/><text x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n",
                       lx, ly - 4, lx + 20, ly - 4, single ? colour::kInternalSpeed : colour::kText, lx + 25, ly, Escaped(internalText));
    // This baseline is 22 above the box, so the caller needs room there as well as for the title.
    if (!offChart.empty()) svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n", lx + 25, ly - 14, Escaped(offChart));
    svg += "</g>\n";
    // The numbered arguments use the same height twice: the text is turned about its own anchor
    // point. Its x of 18 is measured from the drawing's edge, not the box's.
    svg += fmt::format("<text x=\"18\" y=\"{0:.1f}\" font-size=\"11\" fill=\"{1}\" text-anchor=\"middle\" "
                       "transform=\"rotate(-90 18 {0:.1f})\">speed units</text>\n",
                       box.top + box.height / 2, colour::kHeading);
    DrawFrameLabels(svg, x, box);
}

void DrawDirectionChart(std::string& svg, const std::vector<PlottedRun>& runs, const Box& box) {
    DrawChartFrame(svg, box, "Direction (32 steps a turn)");
    FrameAxis x{box, static_cast<double>(MostFrames(runs))};
    Axis y{0, kDirections, box.top, box.bottom()};
    svg += fmt::format("<g font-size=\"10\" fill=\"{}\">\n", colour::kMuted);
    // Lines at 0, 8, 16, 24 and 32. The last is the same heading as 0 after a full turn, so it
    // shows only its number, and DirectionWord is asked only about the first four.
    for (int32_t direction = 0; direction <= kDirections; direction += kDirections / 4) {
        svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.2f}\" x2=\"{:.1f}\" y2=\"{:.2f}\" stroke=\"{}\"/>\n", box.left, y(direction),
                           box.right(), y(direction), colour::kGrid);
        std::string label = direction < kDirections ? fmt::format("{} {}", DirectionWord(direction), direction) : std::to_string(direction);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.2f}\" text-anchor=\"end\" dominant-baseline=\"middle\">{}</text>\n",
                           box.left - 6, y(direction), label);
    }
    svg += "</g>\n";
    // The surrounding SVG has to define the clip path direction-area. The grid labels before this
    // group and the frame labels after it lie outside the box, so they stay out of the clipping.
    svg += "<g clip-path=\"url(#direction-area)\">\n";
    bool single = runs.size() == 1;
    // Thrust frames as a strip along the bottom; compared runs each get a strip
    // of their own, in their colour, so that which one thrusts when shows.
    for (size_t i = 0; i < runs.size(); ++i) {
        std::string strip;
        // A single strip, 6 thick, fills the bottom 6 units. Compared strips are 4 thick and 5
        // apart: the first covers 0.5 to 4.5 above the bottom and the second 5.5 to 9.5, leaving a
        // gap of 1.
        double level = single ? box.bottom() - 3 : box.bottom() - 2.5 - 5.0 * static_cast<double>(i);
        // Frame 5 is drawn from 4.5 to 5.5, so neighbouring thrust frames join into one bar.
        // Positions use row.frame, whereas the speed chart counts rows; the two charts line up
        // only if a trace numbers its rows from 1 without gaps.
        for (const ReplayRow& row : runs[i].result->trace)
            if (row.code == kReportThrusted)
                strip += fmt::format("M{:.2f} {:.1f}H{:.2f}", x(row.frame - 0.5), level, x(row.frame + 0.5));
        if (strip.empty()) continue;
        if (single)
            svg += fmt::format("<path id=\"thrust-frames\" d=\"{}\" stroke=\"{}\" stroke-width=\"6\" stroke-opacity=\"0.6\"/>\n", strip,
                               colour::kThrust);
        else
            svg += fmt::format("<path id=\"thrust-frames-{}\" d=\"{}\" stroke=\"{}\" stroke-width=\"4\" stroke-opacity=\"0.7\"/>\n", i + 1,
                               strip, RunColour(i));
    }
    std::vector<std::vector<size_t>> groups = SameSeries(runs, &ReplayRow::direction);
    for (size_t i = 0; i < runs.size(); ++i) {
        // A step line: each frame's direction held across the frame's width.
        // A turn past 31 to 0 (or back) wraps round: the line breaks there
        // rather than crossing the whole chart.
        std::string d;
        int32_t before = 0;
        for (const ReplayRow& row : runs[i].result->trace) {
            // A value out of range is held at one step beyond the axis, which keeps the
            // coordinates bounded.
            double level = y(std::clamp<double>(row.direction, -1, kDirections + 1));
            // Widened first, because the difference of two int32_t values can overflow.
            int64_t jump = static_cast<int64_t>(row.direction) - before;
            // The limit is half a turn: 31 to 0 is a jump of -31 and breaks the line, while 4 to
            // 12 is 8 and stays joined. A jump of exactly 16 is joined too. The first row has no
            // predecessor, so the initial 0 in `before` never counts.
            bool wraps = !d.empty() && (jump > kDirections / 2 || jump < -kDirections / 2);
            // A frame's right edge is the next one's left edge, so L draws the upright of the step
            // and H the level part.
            d += fmt::format("{}{:.2f} {:.2f}H{:.2f}", d.empty() ? "M" : wraps ? " M" : " L", x(row.frame - 0.5), level,
                             x(row.frame + 0.5));
            before = row.direction;
        }
        svg += fmt::format("<path id=\"direction-{}\" d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\"{}/>\n", i + 1, d,
                           single ? colour::kHeading : RunColour(i), SharedLineDashes(groups, i, 6));
    }
    svg += "</g>\n";
    DrawFrameLabels(svg, x, box);
    // Placed 32 below the box to clear the frame numbers, which sit at 14.
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"{}\" text-anchor=\"middle\">frame ({} a second)</text>\n",
                       box.left + box.width / 2, box.bottom() + 32, colour::kHeading, kFramesPerSecond);
}
