// The plot's right-hand side: for one run the gravity, the settings in force at
// the end (with what they started as) and the host's choices; for several, a
// legend that tells the runs apart by what differs; then a key to the marks.
#pragma once
#include <string>
#include <vector>

#include "sim/src/svg_plot.h"

void DrawSidePanel(std::string& svg, const std::vector<PlottedRun>& runs);
