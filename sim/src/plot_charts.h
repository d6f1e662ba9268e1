// The plot's charts over time, under the path: the speed (the host's, capped at
// 250, and the internal velocity's, which is not) and the direction.
#pragma once
#include <string>
#include <vector>

#include "sim/src/plot_view.h"
#include "sim/src/plotted_run.h"

void DrawSpeedChart(std::string& svg, const std::vector<PlottedRun>& runs, const Box& box);
void DrawDirectionChart(std::string& svg, const std::vector<PlottedRun>& runs, const Box& box);
