// The plot's right-hand side: for one run the gravity, the settings in force at
// the end (with what they started as) and the host's choices; for several, a
// legend that tells the runs apart by what differs; then a key to the marks.
#pragma once
#include <string>
#include <vector>

#include "sim/src/plotted_run.h"

// Drawn from `top` down; returns where it ends.
double DrawSidePanel(std::string& svg, const std::vector<PlottedRun>& runs, double top);

// What tells compared runs apart: each setting whose starting value is not the
// same in all of them, and the start, time scaling and frames where they differ;
// with each run's value, in the runs' order.
struct Difference {
    std::string name;
    std::vector<std::string> values;
};
std::vector<Difference> Differences(const std::vector<PlottedRun>& runs);
