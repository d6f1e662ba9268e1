#include "sim/src/scenario.h"

#include <algorithm>
#include <cstring>

#include "contract/host_contract.h"
#include "sim/src/control_names.h"
#include "sim/src/output_files.h"
#include "sim/src/settings_fields.h"
#include "tools/hostscript/instance_operations.h"

namespace {

struct Button {
    const char* name;
    uint8_t bit;
};

constexpr Button kButtons[] = {{"up", kInputUp},       {"down", kInputDown},   {"left", kInputLeft},
                               {"right", kInputRight}, {"fire1", kInputFire1}, {"fire2", kInputFire2}};

void ReadSettingsFile(const Json& value, const std::filesystem::path& directory, Scenario& scenario) {
    scenario.settingsFile = ReadString(value, "settings");
    std::string path = (directory / scenario.settingsFile).string();
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const InputError& error) {
        throw InputError(std::string("settings: cannot read the settings block file ") + error.what());
    }
    MovementSettings probe;
    if (probe.LoadBlock(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()), 0) != 1)
        throw InputError("settings: " + path + " is not a settings block (expected " + std::to_string(kSettingsBlockSize) +
                         " bytes with version byte 0, got " + std::to_string(bytes.size()) + " bytes)");
    std::memcpy(scenario.settingsBlock, bytes.data(), kSettingsBlockSize);
}

void ReadSettings(const Json& json, const std::filesystem::path& directory, Scenario& scenario) {
    if (!json.contains("settings")) return EncodeSettingsBlock(MovementSettings{}, scenario.settingsBlock);
    const Json& value = json.at("settings");
    if (value.is_string()) return ReadSettingsFile(value, directory, scenario);
    if (!value.is_object()) FailField("settings", "an object of named settings or the path of a settings block", value);
    EncodeSettingsBlock(SettingsFromJson(value, "settings"), scenario.settingsBlock);
}

void ReadStart(const Json& json, Scenario& scenario) {
    if (!json.contains("start")) return;
    const Json& start = json.at("start");
    CheckObject(start, "start", {"x", "y"});
    if (start.contains("x")) scenario.startX = ReadInt32(start.at("x"), "start.x");
    if (start.contains("y")) scenario.startY = ReadInt32(start.at("y"), "start.y");
}

void ReadHost(const Json& json, Scenario& scenario) {
    if (!json.contains("host")) return;
    const Json& host = json.at("host");
    CheckObject(host, "host", {"pick", "seed", "bounce"});
    if (host.contains("pick")) {
        std::optional<PickPolicy> policy = PickPolicyNamed(ReadString(host.at("pick"), "host.pick"));
        if (!policy) FailField("host.pick", "\"lowest\", \"highest\" or \"random\"", host.at("pick"));
        scenario.pickPolicy = *policy;
    }
    if (host.contains("seed")) scenario.pickSeed = static_cast<uint32_t>(ReadInteger(host.at("seed"), "host.seed", 0, UINT32_MAX));
    if (host.contains("bounce")) {
        const Json& bounce = host.at("bounce");
        CheckObject(bounce, "host.bounce", {"x", "y", "first", "second"});
        if (bounce.contains("x")) scenario.bounceX = ReadInt32(bounce.at("x"), "host.bounce.x");
        if (bounce.contains("y")) scenario.bounceY = ReadInt32(bounce.at("y"), "host.bounce.y");
        if (bounce.contains("first")) scenario.bounceFirst = ReadInt32(bounce.at("first"), "host.bounce.first");
        if (bounce.contains("second")) scenario.bounceSecond = ReadInt32(bounce.at("second"), "host.bounce.second");
    }
}

void ReadTimeScaling(const Json& json, Scenario& scenario) {
    if (!json.contains("timeScaling")) return;
    const Json& value = json.at("timeScaling");
    const char* expected = "\"off\", a coefficient such as 1.5, or a list of coefficients, one per frame";
    if (value.is_string() && value.get<std::string>() == "off") return;
    if (value.is_number()) {
        scenario.timeCoefficients = {value.get<double>()};
        return;
    }
    if (!value.is_array() || value.empty()) FailField("timeScaling", expected, value);
    for (size_t i = 0; i < value.size(); ++i)
        scenario.timeCoefficients.push_back(ReadNumber(value[i], ElementPath("timeScaling", i)));
    scenario.timeScalingPerFrame = true;
}

uint8_t ReadButtons(const Json& value, const std::string& path) {
    const char* expected = "a list of buttons: up, down, left, right, fire1, fire2";
    CheckArray(value, path, expected);
    uint8_t bits = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string element = ElementPath(path, i);
        const std::string name = ReadString(value[i], element);
        bool known = false;
        for (const Button& button : kButtons)
            if (name == button.name) bits |= button.bit, known = true;
        if (!known) FailField(element, "one of up, down, left, right, fire1, fire2", value[i]);
    }
    return bits;
}

void ReadInputs(const Json& json, Scenario& scenario) {
    if (!json.contains("inputs")) return;
    const Json& inputs = json.at("inputs");
    CheckArray(inputs, "inputs", "a list of held inputs {\"player\", \"from\", \"to\", \"hold\"}");
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string path = ElementPath("inputs", i);
        CheckObject(inputs[i], path, {"player", "from", "to", "hold"});
        HeldInput held;
        if (inputs[i].contains("player"))
            held.player = static_cast<int32_t>(ReadInteger(inputs[i].at("player"), FieldPath(path, "player"), 0, kHostPlayerCount - 1));
        if (inputs[i].contains("from"))
            held.from = static_cast<int32_t>(ReadInteger(inputs[i].at("from"), FieldPath(path, "from"), 1, kMaxScenarioFrames));
        if (inputs[i].contains("to"))
            held.to = static_cast<int32_t>(ReadInteger(inputs[i].at("to"), FieldPath(path, "to"), held.from, kMaxScenarioFrames));
        held.bits = ReadButtons(Required(inputs[i], path, "hold", "a list of buttons"), FieldPath(path, "hold"));
        scenario.inputs.push_back(held);
    }
}

int32_t ReadControlCode(const Json& value, const std::string& path) {
    if (!value.is_string()) return ReadInt32(value, path);
    if (auto code = ControlCodeNamed(value.get<std::string>())) return *code;
    FailField(path, "a control code number or one of " + ControlCodeNames(), value);
}

// A state file loaded by path: its bytes go into the run as a file the host holds
// from the start, under a name no saved file of the run can have (ReadFileStep
// refuses names with the prefix).
std::string PreloadStateFile(const Json& op, const std::string& path, Scenario& scenario) {
    const std::string written = ReadString(op.at("path"), FieldPath(path, "path"));
    std::string bytes;
    try {
        bytes = ReadWholeFile((scenario.directory / written).string());
    } catch (const InputError& error) {
        throw InputError(FieldPath(path, "path") + ": " + error.what());
    }
    if (bytes.size() != kMotionStateRecordSize)
        throw InputError(FieldPath(path, "path") + ": " + written + " is " + std::to_string(bytes.size()) +
                         " bytes; a saved state is " + std::to_string(kMotionStateRecordSize));
    std::string name = std::string(kStateFilePrefix) + written;
    bool known = false;
    for (const auto& file : scenario.files) known = known || file.first == name;
    if (!known) scenario.files.emplace_back(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return name;
}

ScriptStep ReadFileStep(const Json& op, const std::string& path, int32_t code, Scenario& scenario) {
    ScriptStep step;
    step.kind = StepKind::Control;
    step.code = code;
    if (code == kControlLoadState && op.contains("path") && !op.contains("file")) {
        CheckObject(op, path, {"frame", "do", "code", "path"});
        step.file = PreloadStateFile(op, path, scenario);
        return step;
    }
    CheckObject(op, path, {"frame", "do", "code", "file"});
    const char* expected = code == kControlLoadState ? "the name of a file saved in this run (or \"path\": a state file)"
                                                     : "the name of the file";
    const Json& file = Required(op, path, "file", expected);
    step.file = ReadString(file, FieldPath(path, "file"));
    // Names under the prefix belong to state files loaded by path; a save under one
    // would replace the loaded state.
    if (std::string_view(step.file).starts_with(kStateFilePrefix))
        FailField(FieldPath(path, "file"), "a name that does not start with \"" + std::string(kStateFilePrefix) +
                  "\" (that prefix marks a state file loaded by \"path\")", file);
    return step;
}

ScriptStep ReadControl(const Json& op, const std::string& path, Scenario& scenario) {
    int32_t code = ReadControlCode(Required(op, path, "code", "a control code"), FieldPath(path, "code"));
    if (code == kControlSaveState || code == kControlLoadState) return ReadFileStep(op, path, code, scenario);
    CheckObject(op, path, {"frame", "do", "code", "value"});
    ScriptStep step;
    step.kind = StepKind::Call;
    step.slot = contract::instance_slot::ControlEntry;
    step.name = "ControlEntry";
    int32_t value = op.contains("value") ? ReadInt32(op.at("value"), FieldPath(path, "value")) : 0;
    step.args = {code, value};
    return step;
}

ScriptStep ReadSetObject(const Json& op, const std::string& path) {
    CheckObject(op, path, {"frame", "do", "field", "value"});
    ScriptStep step;
    step.kind = StepKind::SetObject;
    step.field = ReadString(Required(op, path, "field", HostObjectFieldNames().c_str()), FieldPath(path, "field"));
    HostObject probe{};
    if (HostObjectField(probe, step.field) == nullptr)
        FailField(FieldPath(path, "field"), "one of " + HostObjectFieldNames(), op.at("field"));
    step.value = ReadInt32(Required(op, path, "value", "an integer"), FieldPath(path, "value"));
    return step;
}

ScriptStep ReadCall(const Json& op, const std::string& path, const InstanceOperation& operation) {
    CheckObject(op, path, {"frame", "do", "args"});
    const std::string argsPath = FieldPath(path, "args");
    const Json& args = op.contains("args") ? op.at("args") : Json::array();
    std::string expected = std::to_string(operation.argumentCount) + " integer" +
                           (operation.argumentCount == 1 ? "" : "s") +
                           (operation.argumentCount > 0 ? std::string(" (") + operation.parameters + ")" : "") +
                           " for " + operation.name;
    if (!args.is_array() || args.size() != static_cast<size_t>(operation.argumentCount)) FailField(argsPath, expected, args);
    ScriptStep step;
    step.kind = StepKind::Call;
    step.slot = operation.slot;
    step.name = operation.name;
    for (size_t i = 0; i < args.size(); ++i) step.args.push_back(ReadInt32(args[i], ElementPath(argsPath, i)));
    if (step.slot == contract::instance_slot::ControlEntry && (step.args[0] == kControlSaveState || step.args[0] == kControlLoadState))
        FailField(ElementPath(argsPath, 0), "a code other than save and load (use \"do\": \"save\" or \"load\" with a file)",
                  args[0]);
    return step;
}

ScheduledStep ReadOperation(const Json& op, const std::string& path, Scenario& scenario) {
    if (!op.is_object()) FailField(path, "an operation {\"frame\": ..., \"do\": ...}", op);
    ScheduledStep scheduled;
    scheduled.frame = static_cast<int32_t>(
        ReadInteger(Required(op, path, "frame", "the frame it comes before"), FieldPath(path, "frame"), 1, kMaxScenarioFrames));
    const std::string doPath = FieldPath(path, "do");
    const std::string name = ReadString(Required(op, path, "do", "an operation name"), doPath);
    if (name == "control")
        scheduled.step = ReadControl(op, path, scenario);
    else if (name == "save")
        scheduled.step = ReadFileStep(op, path, kControlSaveState, scenario);
    else if (name == "load")
        scheduled.step = ReadFileStep(op, path, kControlLoadState, scenario);
    else if (name == "setObject")
        scheduled.step = ReadSetObject(op, path);
    else if (const InstanceOperation* operation = OperationNamed(name))
        scheduled.step = ReadCall(op, path, *operation);
    else
        FailField(doPath, "control, save, load, setObject or one of " + OperationNames(/*named=*/true), op.at("do"));
    return scheduled;
}

void ReadOperations(const Json& json, Scenario& scenario) {
    if (!json.contains("operations")) return;
    const Json& operations = json.at("operations");
    CheckArray(operations, "operations", "a list of operations {\"frame\": ..., \"do\": ...}");
    for (size_t i = 0; i < operations.size(); ++i)
        scenario.operations.push_back(ReadOperation(operations[i], ElementPath("operations", i), scenario));
}

}  // namespace

Scenario ScenarioFromJson(const Json& json, const std::filesystem::path& directory) {
    CheckObject(json, "", {"title", "frames", "settings", "start", "host", "timeScaling", "inputs", "operations"});
    Scenario scenario;
    scenario.directory = directory;
    if (json.contains("title")) scenario.title = ReadString(json.at("title"), "title");
    if (json.contains("frames"))
        scenario.frames = static_cast<int32_t>(ReadInteger(json.at("frames"), "frames", 1, kMaxScenarioFrames));
    ReadSettings(json, directory, scenario);
    ReadStart(json, scenario);
    ReadHost(json, scenario);
    ReadTimeScaling(json, scenario);
    ReadInputs(json, scenario);
    ReadOperations(json, scenario);
    return scenario;
}

uint8_t HeldBits(const Scenario& scenario, int32_t player, int32_t frame) {
    uint8_t bits = 0;
    for (const HeldInput& held : scenario.inputs)
        if (held.player == player && frame >= held.from && frame <= held.to) bits |= held.bits;
    return bits;
}

HostScript LowerScenario(const Scenario& scenario) {
    HostScript script;
    std::memcpy(script.settingsBlock, scenario.settingsBlock, kSettingsBlockSize);
    script.pickPolicy = scenario.pickPolicy;
    script.pickSeed = scenario.pickSeed;
    script.bounceX = scenario.bounceX;
    script.bounceY = scenario.bounceY;
    script.objectX = scenario.startX;
    script.objectY = scenario.startY;
    script.bounceFirst = scenario.bounceFirst;
    script.bounceSecond = scenario.bounceSecond;
    script.files = scenario.files;

    // Operations in frame order, those of one frame in file order.
    std::vector<const ScheduledStep*> byFrame;
    for (const ScheduledStep& scheduled : scenario.operations) byFrame.push_back(&scheduled);
    std::stable_sort(byFrame.begin(), byFrame.end(),
                     [](const ScheduledStep* a, const ScheduledStep* b) { return a->frame < b->frame; });
    size_t next = 0;

    // What the host currently holds, so only changes become steps.
    bool scalingOn = false;
    double coefficient = 1.0;
    uint8_t held[kHostPlayerCount] = {};
    for (int32_t frame = 1; frame <= scenario.frames; ++frame) {
        if (!scenario.timeCoefficients.empty()) {
            size_t index = std::min(static_cast<size_t>(frame - 1), scenario.timeCoefficients.size() - 1);
            double wanted = scenario.timeCoefficients[index];
            if (!scalingOn || std::memcmp(&wanted, &coefficient, sizeof wanted) != 0) {
                ScriptStep step;
                step.kind = StepKind::TimeScaling;
                step.on = scalingOn = true;
                step.coefficient = coefficient = wanted;
                script.steps.push_back(step);
            }
        }
        for (int32_t player = 0; player < kHostPlayerCount; ++player) {
            uint8_t bits = HeldBits(scenario, player, frame);
            if (bits == held[player]) continue;
            ScriptStep step;
            step.kind = StepKind::Input;
            step.player = player;
            step.bits = held[player] = bits;
            script.steps.push_back(step);
        }
        for (; next < byFrame.size() && byFrame[next]->frame == frame; ++next) script.steps.push_back(byFrame[next]->step);
        script.steps.push_back(ScriptStep{});
    }
    return script;
}
