// torvane script and torvane replay: the host script contract on the command line.
#include <filesystem>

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

}  // namespace

Scenario LoadScenario(const std::string& path) {
    std::string text = ReadWholeFile(path);
    return WithPath(path, [&] {
        return ScenarioFromJson(ParseJsonText(text), std::filesystem::path(path).parent_path());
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

void RunScriptCommand(const std::string& scenarioPath, const std::string& outputPath) {
    HostScript script = LowerScenario(LoadScenario(scenarioPath));
    WriteOutputs({{outputPath, HostScriptToJson(script).dump(1) + "\n"}});
}

void RunReplayCommand(const std::string& scriptPath, const std::string& outputPath) {
    HostScript script = LoadHostScript(scriptPath);
    ReplayResult result = WithPath(scriptPath, [&] { return Replay(script); });
    WriteOutputs({{outputPath, ReplayResultToJson(result).dump(1) + "\n"}});
}
