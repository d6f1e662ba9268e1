// One run as the pictures draw it: the script, what replaying it gave, and the
// words that label it. The picture's parts (path, charts, panel, page) all take
// these, so it sits below them all.
#pragma once
#include <string>

#include "tools/hostscript/host_script.h"
#include "tools/hostscript/replay.h"

struct PlottedRun {
    const HostScript* script;
    const ReplayResult* result;
    std::string title;
    std::string timeScaling;  // "off", "constant 1.5", ...
};
