#include "sim/src/svg_plot.h"

#include <fmt/format.h>

#include "sim/src/plot_charts.h"
#include "sim/src/plot_panel.h"
#include "sim/src/plot_path.h"
#include "sim/src/plot_style.h"
#include "sim/src/plot_view.h"

namespace {

std::string ClipPath(const char* id, const Box& box) {
    return fmt::format("<clipPath id=\"{}\"><rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\"/></clipPath>\n", id,
                       box.left, box.top, box.width, box.height);
}

// One run's title; for several, theirs side by side while they fit.
std::string Title(const std::vector<PlottedRun>& runs) {
    if (runs.size() == 1) return runs[0].title;
    std::string titles;
    for (const PlottedRun& run : runs) titles += (titles.empty() ? "" : " vs ") + run.title;
    return titles.size() <= 70 ? titles : fmt::format("{} runs compared", runs.size());
}

}  // namespace

std::string PlotSvg(const std::vector<PlottedRun>& runs) {
    std::string svg = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.0f}\" height=\"{1:.0f}\" viewBox=\"0 0 {0:.0f} {1:.0f}\" "
        "font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n",
        layout::kWidth, layout::kHeight);
    svg += "<defs>\n" + ClipPath("path-area", layout::kPath) + ClipPath("direction-area", layout::kDirection);
    svg += fmt::format(
        "<marker id=\"arrow-head\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" markerWidth=\"5\" markerHeight=\"5\" "
        "orient=\"auto\"><path d=\"M0 0 L10 5 L0 10 z\" fill=\"{}\"/></marker>\n"
        "<marker id=\"gravity-head\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" markerWidth=\"4\" markerHeight=\"4\" "
        "orient=\"auto\"><path d=\"M0 0 L10 5 L0 10 z\" fill=\"{}\"/></marker>\n"
        "</defs>\n",
        colour::kHeading, colour::kGravity);
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += fmt::format("<text x=\"{:.1f}\" y=\"32\" font-size=\"18\" font-weight=\"bold\" fill=\"{}\">{}</text>\n", layout::kPath.left,
                       colour::kText, Escaped(Title(runs)));
    if (!runs.empty()) {
        DrawPathPanel(svg, runs, PathView(runs));
        DrawSpeedChart(svg, runs);
        DrawDirectionChart(svg, runs);
        DrawSidePanel(svg, runs);
    }
    svg += "</svg>\n";
    return svg;
}
