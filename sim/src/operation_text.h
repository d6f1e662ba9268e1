// What the host did between frames, in words, with the answers the movement gave:
// for the plot's labels and the summary.
#pragma once
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/hostscript/host_script.h"
#include "tools/hostscript/replay.h"

struct OperationEvent {
    int32_t beforeFrame = 0;       // it came just before this frame's step
    std::string text;              // "BounceBack(1)", "save \"a\"", "host sets x = 100"
    std::optional<int32_t> answer; // what a query answered (QuerySpeed, GetThrust, ...)
};

// Every operation step of the script, in order, with its answer where it has one.
// Steps after the last frame are left out: they never ran.
std::vector<OperationEvent> OperationEvents(const HostScript& script, const ReplayResult& result);

// "150: QuerySpeed() = 87"
std::string OperationLabel(const OperationEvent& event);
