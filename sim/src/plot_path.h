// The plot's top part: the flight path over a pixel grid, with time along it,
// thrust, jumps, headings, where the object stood still, what the host did and
// answered, start and end, and a scale bar.
#pragma once
#include <string>
#include <vector>

#include "sim/src/plot_labels.h"
#include "sim/src/plot_view.h"
#include "sim/src/svg_plot.h"

// A stretch of frames in which the object stayed within half a pixel of one place.
struct StillSpan {
    int32_t firstFrame, lastFrame;
    Point at;
};
constexpr int32_t kStillFramesShown = 20;  // a third of a second
std::vector<StillSpan> StillSpans(const ReplayResult& result);

// The view that holds every run's path.
View PathView(const std::vector<PlottedRun>& runs);

void DrawPathPanel(std::string& svg, const std::vector<PlottedRun>& runs, const View& view);
