// The few lines `torvane sim` prints for every run: where the object ended, how
// fast, how far it flew, and what the host's queries answered.
#pragma once
#include <string>

#include "tools/hostscript/host_script.h"
#include "tools/hostscript/replay.h"

// The internal position is cut to thousandths for authors; `exact` prints every digit.
std::string SummaryText(const HostScript& script, const ReplayResult& result, bool exact);
