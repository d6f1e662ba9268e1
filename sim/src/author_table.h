// The author's table of a run: one row a frame in pixels, seconds, px/s and
// degrees, with the keys held, so that an author checks what `torvane tune`
// claims without knowing the module's internal units (the trace keeps those).
#pragma once
#include <string>

#include "sim/src/scenario.h"
#include "tools/hostscript/replay.h"

// The columns, in order, each named with its unit. y grows downward, as on
// the host's screen; the heading counts degrees counter-clockwise from right.
constexpr const char* kAuthorTableColumns =
    "frame,time_s,x_px,y_px_down,vx_px_s,vy_px_s_down,speed_px_s,heading_deg,direction,thrust,up,down,left,right,fire1,fire2";

// The table as CSV, from the scenario's inputs and settings and its replay.
std::string AuthorTableCsv(const Scenario& scenario, const ReplayResult& result);
