// torvane script and torvane replay: the host script contract on the command line.
#include <filesystem>

#include "sim/src/commands.h"
#include "sim/src/file_kinds.h"
#include "sim/src/input_files.h"
#include "sim/src/output_files.h"
#include "sim/src/test_flight.h"
#include "tools/hostscript/replay.h"

namespace {

// Runs `read` and puts the path in front of any message it throws.
template <typename Read>
auto WithPath(const std::string& path, Read read) {
    try {
        return read();
    } catch (const InputError& error) {
        // The new exception is a plain InputError whatever subclass was caught, so a UsageError
        // thrown inside would lose its type. Other exceptions pass through unchanged.
        throw InputError(path + ": " + error.what());
    }
}

}  // namespace

Scenario LoadScenario(const std::string& path, std::string* flown) {
    KnownFile file = ReadKnownFile(path);
    if (file.kind == FileKind::Scenario) return ScenarioOf(file);
    uint8_t block[kSettingsBlockSize];
    SettingsBlockOf(file, block);
    // A caller that passes no pointer, as script does, gets the test flight without being told of
    // it.
    if (flown != nullptr)
        *flown = path + ": " + KindName(file.kind) + ", flown on the standard test flight (" + kTestFlightSource + ")";
    return TestFlight(block, std::filesystem::path(path).stem().string() + " on the standard test flight");
}

HostScript LoadHostScript(const std::string& path) {
    std::string text = ReadInputFile(path, kJsonFileLimit);
    return WithPath(path, [&] {
        Json json = ParseJsonText(text);
        // A goals file has no "format" either, so it must be recognised before the general test
        // below, which would otherwise call it a scenario. JSON that is not an object skips both
        // tests and is left to HostScriptFromJson.
        if (json.is_object() && !json.contains("format") && AuthorsKind(json) == FileKind::GoalsFile)
            throw InputError(kGoalsFileText);
        if (json.is_object() && !json.contains("format"))
            throw InputError("not a host script (it has no \"format\"); a scenario runs with torvane sim SCENARIO.json, "
                             "or becomes a host script with torvane script SCENARIO.json -o SCRIPT.json");
        return HostScriptFromJson(json);
    });
}

std::string RunScriptCommand(const std::string& scenarioPath, const std::string& outputPath) {
    if (outputPath != kStandardOutput) CheckOutputs({outputPath}, {scenarioPath});
    Scenario scenario = LoadScenario(scenarioPath);
    HostScript script = LowerScenario(scenario);
    std::string text = HostScriptToJson(script).dump(1) + "\n";
    if (outputPath == kStandardOutput) return text;
    // The scenario may have read further files, known only once it is loaded, so the write is
    // given those as well as the path checked at the start.
    std::vector<std::string> inputs = scenario.readPaths;
    inputs.push_back(scenarioPath);
    WriteOutputs({{outputPath, text}}, inputs);
    return "wrote " + outputPath + ": a host script of " + Counted(script.steps.size(), "step") + "\n";
}

std::string RunReplayCommand(const std::string& scriptPath, const std::string& outputPath) {
    if (outputPath != kStandardOutput) CheckOutputs({outputPath}, {scriptPath});
    HostScript script = LoadHostScript(scriptPath);
    // Replay gets its own WithPath because LoadHostScript has already put the path in front of its
    // messages; one wrapper around both would name the file twice.
    ReplayResult result = WithPath(scriptPath, [&] { return Replay(script); });
    std::string text = ReplayResultToJson(result).dump(1) + "\n";
    if (outputPath == kStandardOutput) return text;
    WriteOutputs({{outputPath, text}}, {scriptPath});
    return "wrote " + outputPath + ": the replay result of " + Counted(result.trace.size(), "frame") + "\n";
}
