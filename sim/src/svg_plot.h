// A picture of one run: the path in screen orientation (Y grows downward) over a
// pixel grid, the heading every few frames, thrust frames, jumps, start and end,
// the gravity direction, and the settings as a legend.
#pragma once
#include <string>

#include "hostscript/host_script.h"
#include "hostscript/replay.h"

struct PlotLabels {
    std::string title;
    std::string timeScaling;  // "off", "constant 1.5", ...
};

// The flight path is one <path id="flight-path"> whose d holds one point for the
// start and one per frame, plus one more wherever the object jumped (placed,
// bounced or loaded) between frames.
std::string PlotSvg(const HostScript& script, const ReplayResult& result, const PlotLabels& labels);
