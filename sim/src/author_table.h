// The author's table of a run: one row a frame in pixels, seconds, px/s and
// degrees, with the keys held, so that an author checks what `torvane tune`
// claims without knowing the module's internal units (the trace keeps those).
#pragma once
#include <string>

#include "sim/src/scenario.h"
#include "sim/src/table_columns.h"  // its columns, kAuthorTableColumns
#include "tools/hostscript/replay.h"

// The table as CSV, from the scenario's inputs and settings and its replay.
std::string AuthorTableCsv(const Scenario& scenario, const ReplayResult& result);
