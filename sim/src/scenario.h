// A scenario, as an author writes it: settings, start, the host's choices, time
// scaling, held inputs and operations at given frames. It is lowered to a host
// script, which every build executes the same way.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/author_formats.h"
#include "sim/src/input_files.h"
#include "tools/hostscript/host_script.h"
#include "tools/json/json_input.h"
#include "torvane/settings.h"

// Buttons held by one player over frames from..to, both included (frames count from 1).
struct HeldInput {
    int32_t player = 0;
    int32_t from = 1;
    int32_t to = INT32_MAX;
    uint8_t bits = 0;
};

// An operation the host carries out just before the step of `frame`.
struct ScheduledStep {
    int32_t frame = 1;
    ScriptStep step;  // a call, control or setObject step
};

struct Scenario {
    std::string title;
    int32_t frames = static_cast<int32_t>(formats::scenario::kFrames.defaultValue);
    uint8_t settingsBlock[kSettingsBlockSize] = {};
    std::string settingsFile;  // the block's path as written, when the settings are one
    int32_t startX = 0;
    int32_t startY = 0;
    PickPolicy pickPolicy = PickPolicy::Lowest;
    uint32_t pickSeed = 0;
    int32_t bounceX = 0, bounceY = 0, bounceFirst = 0, bounceSecond = 0;
    // Time scaling: off when empty; one value is constant; more give frames 1, 2, ...
    // and the last one holds after the list ends.
    std::vector<double> timeCoefficients;
    bool timeScalingPerFrame = false;
    std::vector<HeldInput> inputs;
    std::vector<ScheduledStep> operations;  // in file order
    // State files that `load` operations name by path, read when the scenario is,
    // each under kStateFilePrefix and the path as written.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // Every file the scenario named and was read from (a block, saved states), by
    // path: no output of the command may be one of them.
    std::vector<std::string> readPaths;
};

// A state file that a `load` takes by path goes into the host script under this
// prefix and the path as written.
inline constexpr std::string_view kStateFilePrefix = formats::kStateFilePrefix;

inline constexpr int32_t kMaxScenarioFrames = static_cast<int32_t>(formats::kFramesRange.max);

// The files a scenario names beside it: a settings block given as a path, a state
// file a `load` takes by path. `path` gives the path a file written so is read at
// (for messages), `read` its bytes, or an InputError saying why not. With no
// reader (the page opens one file at a time) a scenario that names a file is
// refused at that field.
struct ScenarioFiles {
    std::function<std::string(const std::string& written)> path;
    std::function<std::string(const std::string& path, ReadLimit limit)> read;  // at most limit.bytes
};

// Throws InputError naming the field and what was expected (the fields, their
// ranges and the texts are formats/author_formats.toml's).
Scenario ScenarioFromJson(const Json& json, const ScenarioFiles& files);
// A scenario whose named files lie in `directory` (scenario_folder.cpp).
Scenario ScenarioFromJson(const Json& json, const std::string& directory);

// Frames 1..scenario.frames: per frame the time scaling and inputs that changed,
// that frame's operations, then one step.
HostScript LowerScenario(const Scenario& scenario);

// The input bits each player holds in a frame.
uint8_t HeldBits(const Scenario& scenario, int32_t player, int32_t frame);
