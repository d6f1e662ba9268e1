// torvane script and torvane replay: the host script contract on the command line.
#include <filesystem>
#include <string_view>

#include "sim/src/commands.h"
#include "sim/src/output_files.h"
#include "tools/hostscript/replay.h"

namespace {

// Runs `read` and puts the path in front of any message it throws.
template <typename Read>
auto WithPath(const std::string& path, Read read) {
    try {
        return read();
    } catch (const InputError& error) {
        throw InputError(path + ": " + error.what());
    }
}

// The other kinds of file the commands read, by their "format", so a file given
// to the wrong command gets a pointer to the right one.
void RefuseHostScriptOrResult(const Json& json) {
    if (!json.is_object() || !json.contains("format") || !json.at("format").is_string()) return;
    const std::string format = json.at("format").get<std::string>();
    if (std::string_view(format).starts_with("torvane-host-script"))
        throw InputError("a host script, not a scenario; run it with torvane replay SCRIPT.json -o RESULT.json");
    if (std::string_view(format).starts_with("torvane-replay"))
        throw InputError("a replay result, not a scenario");
}

}  // namespace

Scenario LoadScenario(const std::string& path) {
    std::string text = ReadWholeFile(path);
    return WithPath(path, [&] {
        Json json = ParseJsonText(text);
        RefuseHostScriptOrResult(json);
        return ScenarioFromJson(json, std::filesystem::path(path).parent_path());
    });
}

HostScript LoadHostScript(const std::string& path) {
    std::string text = ReadWholeFile(path);
    return WithPath(path, [&] {
        Json json = ParseJsonText(text);
        if (json.is_object() && !json.contains("format"))
            throw InputError("not a host script (it has no \"format\"); a scenario runs with torvane sim SCENARIO.json, "
                             "or becomes a host script with torvane script SCENARIO.json -o SCRIPT.json");
        return HostScriptFromJson(json);
    });
}

std::string RunScriptCommand(const std::string& scenarioPath, const std::string& outputPath) {
    HostScript script = LowerScenario(LoadScenario(scenarioPath));
    std::string text = HostScriptToJson(script).dump(1) + "\n";
    if (outputPath == kStandardOutput) return text;
    WriteOutputs({{outputPath, text}});
    return "wrote " + outputPath + ": a host script of " + std::to_string(script.steps.size()) + " steps\n";
}

std::string RunReplayCommand(const std::string& scriptPath, const std::string& outputPath) {
    HostScript script = LoadHostScript(scriptPath);
    ReplayResult result = WithPath(scriptPath, [&] { return Replay(script); });
    std::string text = ReplayResultToJson(result).dump(1) + "\n";
    if (outputPath == kStandardOutput) return text;
    WriteOutputs({{outputPath, text}});
    return "wrote " + outputPath + ": the replay result of " + std::to_string(result.trace.size()) + " frames\n";
}
