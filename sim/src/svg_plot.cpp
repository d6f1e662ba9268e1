/*
 * Lays out a plot of one or more runs and assembles its SVG text. The title comes first, because
 * the number of lines it wraps to decides where the panels below it start. The drawing functions
 * then append to one shared body string in painting order, and the side panel reports how far down
 * it reached. The document's head is formatted last, since its height is known only then.
 */
#include "sim/src/svg_plot.h"

#include <algorithm>

#include <fmt/format.h>

#include "sim/src/plot_charts.h"
#include "sim/src/plot_font.h"
#include "sim/src/plot_panel.h"
#include "sim/src/plot_path.h"
#include "sim/src/plot_style.h"
#include "sim/src/plot_view.h"

namespace {

std::string ClipPath(const char* id, const Box& box) {
    return fmt::format("<clipPath id=\"{}\"><rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\"/></clipPath>\n", id,
                       box.left, box.top, box.width, box.height);
}

// Takes the boxes from the finished layout, so that the clip areas match the panels. In both
// markers the arrow's tip is at 10 and refX at 8, so the tip reaches slightly past the end of the
// line.
std::string Defs(const View& path, const Box& direction) {
    return "<defs>\n" + ClipPath("path-area", path.box) + ClipPath("direction-area", direction) +
           fmt::format("<marker id=\"arrow-head\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" markerWidth=\"5\" markerHeight=\"5\" "
                       "orient=\"auto\"><path d=\"M0 0 L10 5 L0 10 z\" fill=\"{}\"/></marker>\n"
                       "<marker id=\"gravity-head\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" markerWidth=\"4\" markerHeight=\"4\" "
                       "orient=\"auto\"><path d=\"M0 0 L10 5 L0 10 z\" fill=\"{}\"/></marker>\n"
                       "</defs>\n",
                       colour::kHeading, colour::kGravity);
}

}  // namespace

// One run's title; for several, what they differ in, each run's value in turn
// ("Compared: thrustPower 20 / 30"), or their titles when the settings, start,
// time scaling and length are all the same.
std::string PlotTitle(const std::vector<PlottedRun>& runs) {
    if (runs.size() == 1) return runs[0].title;
    std::string compared;
    for (const Difference& difference : Differences(runs)) {
        std::string values;
        for (const std::string& value : difference.values) values += (values.empty() ? "" : " / ") + value;
        compared += (compared.empty() ? "Compared: " : ", ") + difference.name + " " + values;
    }
    // Titles are the fallback for runs that show no difference, joined as "A vs B".
    if (!compared.empty()) return compared;
    std::string titles;
    for (const PlottedRun& run : runs) titles += (titles.empty() ? "" : " vs ") + run.title;
    return titles;
}

std::string PlotSvg(const std::vector<PlottedRun>& runs) {
    using namespace layout;
    std::vector<std::string> title =
        WrapText(PlotTitle(runs), kWidth - kMargin - 70, kTitleSize, true, kMostTitleLines);
    PlotLayout at = LayoutBelowTitle(title.size());
    std::string body = "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // Escaping comes after wrapping, so that an entity is neither measured as text nor split
    // between lines.
    for (size_t i = 0; i < title.size(); ++i)
        body += fmt::format("<text class=\"title\" x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"{:g}\" font-weight=\"bold\" fill=\"{}\">{}</text>\n",
                            at.path.left, kTitleTop + kTitleLine * static_cast<double>(i), kTitleSize, colour::kText, Escaped(title[i]));
    // Without runs there is nothing to fit a view to, but Defs still needs a box for its clip
    // path.
    View path = runs.empty() ? View{at.path, 0, 0, 1} : PathView(runs, at.path);
    double bottom = kLeastHeight + at.drop;
    if (!runs.empty()) {
        DrawPathPanel(body, runs, path);
        DrawSpeedChart(body, runs, at.speed);
        DrawDirectionChart(body, runs, at.direction);
        // A long side panel makes the picture taller; a short one leaves the least height in
        // force.
        bottom = std::max(bottom, DrawSidePanel(body, runs, at.path.top) + kMargin);
    }
    return fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.0f}\" height=\"{1:.0f}\" viewBox=\"0 0 {0:.0f} {1:.0f}\" "
                       "font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n",
                       kWidth, std::ceil(bottom)) +
           Defs(path, at.direction) + body + "</svg>\n";
}
