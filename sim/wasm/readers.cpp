// readers.wasm: the simulator's own readers of the files authors write, for the
// playground page, so that the page reads a scenario, a settings file or a goals
// file with the very code and words of `torvane`. The page puts a file's text in
// the input buffer and asks for it read as one kind; the answer is JSON the page
// takes as it is (a scenario's plan, the settings by name, the goals as written),
// or the reader's message naming the field at fault.
#include <stdint.h>

#include <string>
#include <vector>

#include "contract/host_contract.h"
#include "sim/src/goals_input.h"
#include "sim/src/scenario.h"
#include "sim/src/settings_fields.h"
#include "tuning/goal_reader.h"

using torvane::ReadSettingsBlock;
using torvane::Settings;
using torvane::SettingsFieldBits;

#define TORVANE_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

std::string input;
std::string output;

// The settings by the contract's names, each as the settings hold it: signed or
// unsigned, as the page's settings are.
Json SettingsByName(const Settings& settings) {
    Json json = Json::object();
    for (int i = 0; i < contract::kSettingsFieldCount; ++i) {
        const contract::SettingsField& field = contract::kSettingsFields[i];
        uint32_t bits = SettingsFieldBits(settings, i);
        if (field.isSigned)
            json[field.name] = static_cast<int32_t>(bits);
        else
            json[field.name] = bits;
    }
    return json;
}

// An operation as the page performs it: a call by the operation's name, the
// control entry with its code and value, a save or load of a file, or a field of
// the host object set.
Json OperationOf(const ScriptStep& step) {
    switch (step.kind) {
        case StepKind::Call:
            if (step.slot == contract::instance_slot::ControlEntry)
                return {{"do", "control"}, {"code", step.args[0]}, {"value", step.args[1]}};
            return {{"do", step.name}, {"args", step.args}};
        case StepKind::Control:
            return {{"do", step.code == kControlSaveState ? "save" : "load"}, {"file", step.file}};
        case StepKind::SetObject: return {{"do", "setObject"}, {"field", step.field}, {"value", step.value}};
        default: break;
    }
    return Json::object();
}

// A scenario read from the page opens no file beside it (ScenarioFiles without a reader).
Json ScenarioPlan(const Json& json) {
    Scenario scenario = ScenarioFromJson(json, ScenarioFiles{});
    Settings settings;
    ReadSettingsBlock(&settings, scenario.settingsBlock, kSettingsBlockSize);
    // Held to the end when the file gives no `to`: the last frame a scenario can
    // have, as the page writes it back.
    Json inputs = Json::array();
    for (const HeldInput& held : scenario.inputs) {
        int32_t to = held.to == HeldInput{}.to ? kMaxScenarioFrames : held.to;
        inputs.push_back({{"player", held.player}, {"from", held.from}, {"to", to}, {"bits", held.bits}});
    }
    Json operations = Json::array();
    for (const ScheduledStep& scheduled : scenario.operations)
        operations.push_back({{"frame", scheduled.frame}, {"op", OperationOf(scheduled.step)}});
    return {
        {"title", scenario.title},
        {"frames", scenario.frames},
        {"settings", SettingsByName(settings)},
        {"start", {{"x", scenario.startX}, {"y", scenario.startY}}},
        {"pick", PickPolicyName(scenario.pickPolicy)},
        {"seed", scenario.pickSeed},
        {"bounce", {{"x", scenario.bounceX}, {"y", scenario.bounceY}, {"first", scenario.bounceFirst},
                    {"second", scenario.bounceSecond}}},
        {"coefficients", scenario.timeCoefficients},
        {"inputs", inputs},
        {"operations", operations},
    };
}

Json SettingsFile(const Json& json) { return SettingsByName(SettingsFromJson(json, "")); }

// A goals file's goals as written, by their keys, checked as `torvane tune`
// checks them, the goals it prefers among them.
Json GoalsFile(const Json& json) {
    tuning::Goals goals;
    std::vector<std::string> preferred;
    GoalsAsWritten written;
    ReadGoalsFile("", json, &goals, &preferred, &written);
    PreferGoals("prefer", preferred, &goals);
    Json asked = Json::array();
    for (const GoalArguments& goal : written.goals)
        asked.push_back({{"key", tuning::kGoalKeys[goal.key].key}, {"parts", goal.parts}});
    return {{"goals", asked}, {"tolerance", written.tolerance}, {"prefer", preferred}};
}

// The kinds of file, by the number the page asks with.
using Reader = Json (*)(const Json& json);
constexpr Reader kReaders[] = {ScenarioPlan, SettingsFile, GoalsFile};
constexpr int32_t kReaderCount = sizeof kReaders / sizeof kReaders[0];

}  // namespace

// Room for a text of `size` bytes; the page writes the file's text there.
TORVANE_EXPORT(ReaderInput) char* ReaderInput(int32_t size) {
    input.assign(size < 0 ? 0 : static_cast<size_t>(size), '\0');
    return input.data();
}

// Reads the input as kind `kind` (0 a scenario, 1 a settings file, 2 a goals
// file). Returns 1 when read, the result's JSON in the output; 0 when refused,
// the message in the output.
TORVANE_EXPORT(Read) int32_t Read(int32_t kind) {
    try {
        if (kind < 0 || kind >= kReaderCount) throw InputError("not a kind of file the readers know");
        output = kReaders[kind](ParseJsonText(input)).dump();
        return 1;
    } catch (const InputError& error) {
        output = error.what();
    } catch (const std::exception& error) {
        output = std::string("not read: ") + error.what();
    } catch (...) {
        output = "not read";
    }
    return 0;
}

// The input as the readers' messages echo a value they refuse: in quotes with
// JSON's escapes (a control character as \u0001), cut with "…" when long. The
// echo in the output; returns its length.
TORVANE_EXPORT(Echo) int32_t Echo() {
    output = DescribeJson(Json(input));
    return static_cast<int32_t>(output.size());
}

TORVANE_EXPORT(ReaderOutput) const char* ReaderOutput() { return output.data(); }
TORVANE_EXPORT(ReaderOutputSize) int32_t ReaderOutputSize() { return static_cast<int32_t>(output.size()); }
