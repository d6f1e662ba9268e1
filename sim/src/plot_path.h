// The plot's top part: the flight path over a pixel grid, with time along it,
// thrust, jumps, headings, where the object stood still, what the host did and
// answered, start and end, and a scale bar.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sim/src/plot_labels.h"
#include "sim/src/plot_view.h"
#include "sim/src/plotted_run.h"

// A stretch of frames in which the object stayed within half a pixel of one place.
struct StillSpan {
    int32_t firstFrame, lastFrame;
    Point at;
};
constexpr int32_t kStillFramesShown = 20;  // a third of a second
std::vector<StillSpan> StillSpans(const ReplayResult& result);

// The view that holds every run's path in the box, or in its right-hand part
// where the numbers down the Y axis need more room.
View PathView(const std::vector<PlottedRun>& runs, Box box);

// Indices 0 to count - 1 in groups of two or more for which `same` holds with the
// group's first, which would draw one line over another.
std::vector<std::vector<size_t>> GroupsOfSame(size_t count, const std::function<bool(size_t, size_t)>& same);
// The runs that fly the same path (every frame within half a pixel).
std::vector<std::vector<size_t>> SamePathGroups(const std::vector<PlottedRun>& runs);
// For a line run `run` shares with the others of its group: dashes of `dash`
// canvas units, each run drawing every n-th in turn, so every colour shows
// (stroke-dasharray and stroke-dashoffset attributes); nothing for a run of its own.
std::string SharedLineDashes(const std::vector<std::vector<size_t>>& groups, size_t run, double dash);

void DrawPathPanel(std::string& svg, const std::vector<PlottedRun>& runs, const View& view);
