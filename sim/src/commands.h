// The torvane subcommands. Each reads its inputs whole, builds every output in
// memory and writes them only when all succeeded; bad input throws InputError.
#pragma once
#include <optional>
#include <string>

#include "sim/src/scenario.h"

// Reads and checks a scenario; messages start with the file's path.
Scenario LoadScenario(const std::string& path);
HostScript LoadHostScript(const std::string& path);

void RunScriptCommand(const std::string& scenarioPath, const std::string& outputPath);
void RunReplayCommand(const std::string& scriptPath, const std::string& outputPath);

struct SimOptions {
    std::string scenarioPath;
    std::string tracePath;  // .csv or .json; empty for none
    std::string plotPath;   // .svg; empty for none
    std::optional<int> frames;
};
// With neither a trace nor a plot, prints a summary to standard output.
void RunSimCommand(const SimOptions& options);

// The file decoded as JSON; throws InputError when it is neither a settings block
// nor a saved state record. The command prints it.
std::string InspectText(const std::string& path);
void RunInspectCommand(const std::string& path);
void RunBlockCommand(const std::string& settingsPath, const std::string& outputPath);
