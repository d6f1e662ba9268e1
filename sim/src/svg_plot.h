// A picture of one run, or of several to compare: the path in screen orientation
// (Y grows downward) with time along it, under it the speed over time (the host's
// speed, the internal speed and the cap) and the direction over time, and on the
// right the settings in force at the end (or, comparing, a legend) and a key.
#pragma once
#include <string>
#include <vector>

#include "sim/src/plotted_run.h"

// Element ids, for tests and for anyone styling the picture: one run draws its path
// as <path id="flight-path">, whose d holds one point for the start and one per
// frame, plus one more wherever the object jumped (placed, bounced or loaded)
// between frames; compared runs draw flight-path-1, flight-path-2, ... Likewise
// speed-host-N, speed-internal-N and direction-N in the charts (N from 1).
std::string PlotSvg(const std::vector<PlottedRun>& runs);

// The heading of a plot of these runs: one run's title, or what the compared runs differ in.
std::string PlotTitle(const std::vector<PlottedRun>& runs);
