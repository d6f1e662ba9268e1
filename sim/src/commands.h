// The torvane subcommands. Each reads its inputs whole, builds every output in
// memory and writes them only when all succeeded. Bad content throws InputError
// (exit status 1), a bad command line UsageError (exit status 2); what a command
// prints goes to the Console, which the caller writes out.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "sim/src/goals_input.h"
#include "sim/src/scenario.h"

struct Console {
    std::string out;
    std::string err;
};

// A command line that asks for something impossible, whatever the files hold.
class UsageError : public InputError {
public:
    using InputError::InputError;
};

// Reads and checks a scenario or a host script; messages start with the file's path.
// Settings alone (a settings file or a block) become the standard test flight with
// those settings, and `flown` then says so.
Scenario LoadScenario(const std::string& path, std::string* flown = nullptr);
HostScript LoadHostScript(const std::string& path);

struct SimOptions {
    std::vector<std::string> scenarioPaths;  // several: one plot comparing them
    std::string tracePath;                   // .csv or .json; empty for none
    std::string tablePath;                   // the author's table, .csv; empty for none
    std::string plotPath;                    // .svg; empty for none
    std::string statesDirectory;             // every save as a 104-byte file; empty for none
    std::optional<int> frames;
    bool exact = false;  // the internal position with every digit, not rounded for authors
};
// Prints warnings to err, the summary of every run to out, and what it wrote.
void RunSimCommand(const SimOptions& options, Console& console);

// Settings JSON, a scenario or a 41-byte block: figures in pixels and seconds,
// in play timed at `speeds` (px/s; empty for the defaults). Two files: side by side.
std::string ExplainText(const std::vector<std::string>& paths, const std::vector<double>& speeds);

// The file decoded as JSON: the settings a block, a settings file or a scenario
// makes, as `block` and a scenario's `settings` read them; a saved state by the
// record's field names.
std::string InspectText(const std::string& path);

// The commands that write one file return what they print: the line saying what
// they wrote, or, given the output "-", the text itself (a block, which is binary,
// refuses "-").
inline constexpr const char* kStandardOutput = "-";
// Elsewhere "-" would be a file of that name, or one text mixed into another on
// standard output: refused before anything runs, saying why and what to give.
inline void RefuseStandardOutput(const std::string& option, const std::string& path, const std::string& why,
                                 const std::string& fix) {
    if (path == kStandardOutput) throw UsageError(option + " " + path + ": " + why + "; " + fix);
}
// Why a settings block never goes to standard output, whichever command writes it.
inline const std::string kBlockIsBinary =
    "a settings block is " + std::to_string(kSettingsBlockSize) + " bytes of binary, not text for the terminal";
inline const std::string kBlockFileFix = "give a file name, such as -o ship.block";
std::string RunBlockCommand(const std::string& settingsPath, const std::string& outputPath);
std::string RunScriptCommand(const std::string& scenarioPath, const std::string& outputPath);
std::string RunReplayCommand(const std::string& scriptPath, const std::string& outputPath);

struct TuneOptions {
    // A goals file, and a settings file, scenario or block whose settings the
    // goals leave alone keep (at most one of each, told apart by content).
    std::vector<std::string> files;
    std::vector<GoalArguments> goals;  // goal options, in the order given
    std::optional<std::string> tolerance;  // none: the format's default
    std::vector<std::string> prefer;
    std::vector<std::string> faults;  // goal options the command line could not take, each a message
    bool strict = false;
    std::string blockPath;     // -o: the 41-byte block; empty for none
    std::string settingsPath;  // --settings: a settings file; empty for none
};
// Prints the settings that meet the goals best, each goal measured, and what
// cannot all be met; returns whether every goal is met within its tolerance.
bool RunTuneCommand(const TuneOptions& options, Console& console);
