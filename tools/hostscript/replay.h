// Executes a host script natively: the core on the stand-in host, with control
// files in a private temporary directory. The result is what every other build's
// executor must reproduce (docs/host-script.md).
#pragma once
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/hostscript/host_script.h"
#include "tools/json/json_input.h"

struct ReplayRow {
    int32_t frame = 0;
    // The host object after the step, and the code of that step's ReportMotionState.
    int32_t X = 0, Y = 0, direction = 0, speed = 0, code = 0;
    // The instance's internal doubles after the step.
    double x = 0, y = 0, vx = 0, vy = 0;
    // Native extras for plots and summaries, not part of the replay format: the
    // internal position just before the step and the gravity vector during it.
    double xBefore = 0, yBefore = 0, gx = 0, gy = 0;
};

// A state saved by a control step: native extra, for `torvane sim --states`.
struct SavedState {
    int32_t beforeFrame = 0;  // the save came just before this frame's step
    std::string file;
    std::vector<uint8_t> bytes;
};

// The values the instance and the host object hold after the last step: native
// extra, for the plot's settings box.
struct FinalValues {
    double thrust = 0, deceleration = 0;
    int32_t rotationSpeed = 0, gravityStrength = 0, gravityDirection = 0, thrusterButton = 0, halted = 0;
    int32_t player = 0;
};

struct ReplayResult {
    std::vector<ReplayRow> trace;
    std::vector<HostCall> calls;
    std::vector<int32_t> results;
    // Final bytes of every file a control step named, in order of first use.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    std::vector<SavedState> saves;
    FinalValues final;
    // Every frame's full state and every result, hashed (tools/hostscript/state_hash.h).
    uint64_t stateHash = 0;
};

constexpr const char* kReplayFormat = "torvane-replay/1";

// Throws InputError when the settings block does not load or a step cannot be
// carried out (a file that cannot be opened, a raw save or load through a call).
ReplayResult Replay(const HostScript& script);

OrderedJson ReplayResultToJson(const ReplayResult& result);

// One trace row as JSON; `exactDouble` writes the internal doubles (hex bits in the
// replay format, exact decimals in trace files).
OrderedJson ReplayRowToJson(const ReplayRow& row, OrderedJson (*exactDouble)(double));
