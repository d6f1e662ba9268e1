// The plot as a page that plays the flights (`torvane sim --plot run.html`): one
// self-contained HTML file, no network, that opens from disk. The ship flies
// with its heading and thrust flame over a trail coloured by time, with a frame
// slider, play and pause, the playback rate, the speed in px/s and the host's
// operations where they happened; several runs fly side by side. The drawing is
// the playground's renderer, bundled in at build time (web/player/).
#pragma once
#include <string>
#include <vector>

#include "sim/src/plotted_run.h"

std::string PlotPageHtml(const std::vector<PlottedRun>& runs);

// The flights as the page reads them (JSON, one entry per frame of each run's
// trace; doubles as the nearest float, which is plenty to draw, and a value no
// float holds as null), with no "<" in it, so that it sits safely in a <script>.
std::string PlotPageData(const std::vector<PlottedRun>& runs);
