/*
 * Turns a scenario's JSON into a checked Scenario, then flattens that into the list of steps a
 * HostScript replays. ScenarioFromJson runs one reader per section, and the readers fill a single
 * Scenario passed by reference, leaving its defaults where a section is absent. They hand the JSON
 * path of a value down with it, so an error can name the place, and bad input ends the reading
 * with an error instead of a partial result. Outside files are reached through ScenarioFiles
 * during reading, and their bytes are stored in the Scenario. LowerScenario therefore needs
 * nothing but the Scenario and works frame by frame, writing out changes, not the full state.
 */
#include "sim/src/scenario.h"

#include <algorithm>
#include <cstring>

#include "contract/host_contract.h"
#include "formats/author_formats.h"
#include "sim/src/control_names.h"
#include "sim/src/settings_fields.h"
#include "tools/hostscript/instance_operations.h"

using torvane::EncodeSettingsBlock;
using torvane::HostObject;
using torvane::ReadSettingsBlock;
using torvane::Settings;

namespace {

namespace file = formats::scenario;
namespace operation = formats::operation;

// Serves both as the key to look up and as the path in messages; the two are the same because the
// section sits at the top level.
constexpr const char* kSettingsFile = file::kSettings.name;

// The names and codes are parallel lists, matched by index. 0 stands for an unknown name, so no
// real button may have the code 0.
uint8_t ButtonBit(std::string_view name) {
    for (int i = 0; i < formats::kButtonNames.count; ++i)
        if (name == formats::kButtonNames.items[i]) return static_cast<uint8_t>(formats::kButtonCodes[i]);
    return 0;
}

// What a scenario read with no files beside it says where it names one.
constexpr const char* kNoSettingsFile =
    "settings: a settings block file cannot be opened from the page; write the settings as an object of named values";
// Begins with a colon because PreloadStateFile puts the path of the field in front of it.
constexpr const char* kNoStateFile = ": a state file cannot be opened from the page; load a file the scenario saves itself";

// Takes the settings as a binary block from the file the scenario names. The name is kept as
// written in settingsFile, while the path that was resolved and read goes into readPaths.
void ReadSettingsFile(const Json& value, const ScenarioFiles& files, Scenario& scenario) {
    scenario.settingsFile = ReadString(value, kSettingsFile);
    // An empty read function means there are no files beside the scenario, so this is tested
    // before files.path or files.read is called.
    if (!files.read) throw InputError(kNoSettingsFile);
    std::string path = files.path(scenario.settingsFile);
    std::string bytes;
    try {
        bytes = files.read(path, kSettingsBlockFileLimit);
    } catch (const InputError& error) {
        // Rethrown with the field in front, since the reader of the file knows nothing of which
        // setting asked for it.
        throw InputError(std::string("settings: cannot read the settings block file ") + error.what());
    }
    // Decoded just to find out whether the bytes are a valid block; the decoded values are then
    // dropped.
    Settings probe;
    if (ReadSettingsBlock(&probe, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())) != 1)
        throw InputError("settings: " + path + " is not a settings block (expected " + std::to_string(kSettingsBlockSize) +
                         " bytes with version byte 0, got " + Counted(bytes.size(), "byte") + ")");
    // Keeps the file's own bytes instead of encoding the probe again. The copy takes a fixed
    // kSettingsBlockSize bytes, so it has to stay behind the check above.
    std::memcpy(scenario.settingsBlock, bytes.data(), kSettingsBlockSize);
    scenario.readPaths.push_back(path);
}

// All three forms end as an encoded block in settingsBlock: defaults when the field is absent, a
// file's bytes for a string, and named values for an object. Code further on need not know which
// form was written.
void ReadSettings(const Json& json, const ScenarioFiles& files, Scenario& scenario) {
    if (!json.contains(kSettingsFile)) return EncodeSettingsBlock(Settings{}, scenario.settingsBlock);
    const Json& value = json.at(kSettingsFile);
    if (value.is_string()) return ReadSettingsFile(value, files, scenario);
    if (!value.is_object()) FailField(kSettingsFile, file::kSettings.expected, value);
    EncodeSettingsBlock(SettingsFromJson(value, kSettingsFile), scenario.settingsBlock);
}

// An optional int32 field of an object: its value, or the field's default.
int32_t ReadOptional(const Json& object, const std::string& path, const formats::Field& field) {
    // The default is taken as it stands; a written value must pass the field's range, which also
    // has to lie within int32 for the cast below to keep the number.
    if (!object.contains(field.name)) return static_cast<int32_t>(field.defaultValue);
    return static_cast<int32_t>(ReadInteger(object.at(field.name), FieldPath(path, field.name), field.range));
}

// Without a start section the Scenario's own values remain. With one, a coordinate left out takes
// its field's default, so a start that gives just x still sets both.
void ReadStart(const Json& json, Scenario& scenario) {
    if (!json.contains(file::kStart.name)) return;
    const Json& start = json.at(file::kStart.name);
    const std::string path = file::kStart.name;
    CheckObject(start, path, formats::start::kFields);
    scenario.startX = ReadOptional(start, path, formats::start::kX);
    scenario.startY = ReadOptional(start, path, formats::start::kY);
}

// Reads how the host answers the object: its pick policy and seed, and its reply to a bounce. A
// missing pick, seed or bounce leaves that part of the Scenario untouched.
void ReadHost(const Json& json, Scenario& scenario) {
    namespace host = formats::host;
    if (!json.contains(file::kHost.name)) return;
    const Json& value = json.at(file::kHost.name);
    const std::string path = file::kHost.name;
    CheckObject(value, path, host::kFields);
    if (value.contains(host::kPick.name)) {
        const std::string pickPath = FieldPath(path, host::kPick.name);
        std::optional<PickPolicy> policy = PickPolicyNamed(ReadString(value.at(host::kPick.name), pickPath));
        // An empty result means the name is unknown, so it must be tested before the dereference
        // below; FailName does not come back.
        if (!policy) FailName(pickPath, host::kPick.expected, value.at(host::kPick.name), formats::kPickPolicyNames);
        scenario.pickPolicy = *policy;
    }
    // Not read through ReadOptional, whose int32 result could not carry the upper half of a
    // uint32's values.
    if (value.contains(host::kSeed.name))
        scenario.pickSeed = static_cast<uint32_t>(
            ReadInteger(value.at(host::kSeed.name), FieldPath(path, host::kSeed.name), host::kSeed.range));
    if (value.contains(host::kBounce.name)) {
        namespace bounce = formats::bounce;
        const Json& answer = value.at(host::kBounce.name);
        const std::string bouncePath = FieldPath(path, host::kBounce.name);
        // Once a bounce object is present all four answers are set, those left out to their field
        // defaults.
        CheckObject(answer, bouncePath, bounce::kFields);
        scenario.bounceX = ReadOptional(answer, bouncePath, bounce::kX);
        scenario.bounceY = ReadOptional(answer, bouncePath, bounce::kY);
        scenario.bounceFirst = ReadOptional(answer, bouncePath, bounce::kFirst);
        scenario.bounceSecond = ReadOptional(answer, bouncePath, bounce::kSecond);
    }
}

// An empty timeCoefficients means scaling is off, which is what a missing field or the default
// name gives. A number becomes a list of one, and an array gives one coefficient per frame.
// LowerScenario goes on using the last one: [1, 0.5] over four frames yields 1, 0.5, 0.5, 0.5.
void ReadTimeScaling(const Json& json, Scenario& scenario) {
    const char* name = file::kTimeScaling.name;
    if (!json.contains(name)) return;
    const Json& value = json.at(name);
    if (value.is_string() && value.get<std::string>() == file::kTimeScaling.defaultName) return;
    if (value.is_number()) {
        scenario.timeCoefficients = {value.get<double>()};
        return;
    }
    // Also catches strings other than the default name, and an empty array, which would otherwise
    // look the same as scaling being off.
    if (!value.is_array() || value.empty()) FailField(name, file::kTimeScaling.expected, value);
    for (size_t i = 0; i < value.size(); ++i)
        scenario.timeCoefficients.push_back(ReadNumber(value[i], ElementPath(name, i)));
    // Tells [1.5] from a plain 1.5, which leave the same single coefficient in the list.
    scenario.timeScalingPerFrame = true;
}

// Combines the named buttons into one mask with OR, so their order does not matter and naming one
// twice changes nothing.
uint8_t ReadButtons(const Json& value, const std::string& path) {
    const formats::Field& hold = formats::held_input::kHold;
    CheckArray(value, path, hold.expected);
    uint8_t bits = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string element = ElementPath(path, i);
        uint8_t bit = ButtonBit(ReadString(value[i], element));
        if (bit == 0) FailName(element, hold.itemExpected, value[i], formats::kButtonNames);
        bits |= bit;
    }
    return bits;
}

// Reads the stretches of frames in which a player holds buttons. They may overlap; HeldBits merges
// them later.
void ReadInputs(const Json& json, Scenario& scenario) {
    namespace held = formats::held_input;
    const char* name = file::kInputs.name;
    if (!json.contains(name)) return;
    const Json& inputs = json.at(name);
    CheckArray(inputs, name, file::kInputs.expected);
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string path = ElementPath(name, i);
        CheckObject(inputs[i], path, held::kFields);
        HeldInput input;
        input.player = ReadOptional(inputs[i], path, held::kPlayer);
        // Has to be read before `to`, whose lower bound it is: with from 10, a to of 10 holds for
        // one frame and 9 is refused. Where `to` is left out, HeldInput's own initial value stays.
        input.from = ReadOptional(inputs[i], path, held::kFrom);
        // Not before `from`: a range no schema can state.
        if (inputs[i].contains(held::kTo.name))
            input.to = static_cast<int32_t>(
                ReadInteger(inputs[i].at(held::kTo.name), FieldPath(path, held::kTo.name), input.from, held::kTo.range.max));
        input.bits = ReadButtons(Required(inputs[i], path, held::kHold.name, held::kHold.missing), FieldPath(path, held::kHold.name));
        scenario.inputs.push_back(input);
    }
}

// A code may be written as a number or by name. There is no return after FailName because it
// always throws.
int32_t ReadControlCode(const Json& value, const std::string& path) {
    if (!value.is_string()) return ReadInt32(value, path);
    if (auto code = ControlCodeNamed(value.get<std::string>())) return *code;
    FailName(path, operation::kCode.expected, value, formats::kControlCodeNames);
}

// A state file loaded by path: its bytes go into the run as a file the host holds
// from the start, under a name no saved file of the run can have (ReadFileStep
// refuses names with the prefix).
std::string PreloadStateFile(const Json& op, const std::string& path, const ScenarioFiles& files, Scenario& scenario) {
    const std::string where = FieldPath(path, operation::kPath.name);
    const std::string written = ReadString(op.at(operation::kPath.name), where);
    // Tested before anything is resolved or read, as for the settings file, but with the field's
    // path in the message because a scenario can hold many loads.
    if (!files.read) throw InputError(where + kNoStateFile);
    std::string bytes;
    try {
        bytes = files.read(files.path(written), kSavedStateFileLimit);
        scenario.readPaths.push_back(files.path(written));
    } catch (const InputError& error) {
        throw InputError(where + ": " + error.what());
    }
    // Refused here, while the field and the file name are still at hand for the message, so a file
    // of the wrong length never enters scenario.files.
    if (bytes.size() != kMotionStateRecordSize)
        throw InputError(where + ": " + written + " is " + Counted(bytes.size(), "byte") + "; a saved state is " +
                         std::to_string(kMotionStateRecordSize));
    // Built from the path as written, not the resolved one, so two spellings of one file are held
    // as two files.
    std::string name = std::string(kStateFilePrefix) + written;
    // A second load of the same path reuses the entry already held. The file is still read again
    // and listed again in readPaths, but the first bytes are the ones kept.
    bool known = false;
    for (const auto& held : scenario.files) known = known || held.first == name;
    if (!known) scenario.files.emplace_back(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return name;
}

// The fields of a save or a load (by "do" or by its control code) and the text
// for a missing file.
struct FileVariant {
    formats::Names fields;
    formats::Names fieldsWithPath;  // a load's, taking "path" instead; count 0 for a save
    const char* missingFile;
};

// The empty second list has count 0, which keeps ReadFileStep out of its "path" branch, so a save
// is judged by its ordinary fields alone.
constexpr FileVariant kSave = {operation::save::kFields, {}, operation::save::kMissingFile};
constexpr FileVariant kLoad = {operation::load::kFields, operation::load::kFieldsWithPath, operation::load::kMissingFile};
constexpr FileVariant kControlSave = {operation::control_save::kFields, {}, operation::control_save::kMissingFile};
constexpr FileVariant kControlLoad = {operation::control_load::kFields, operation::control_load::kFieldsWithPath,
                                      operation::control_load::kMissingFile};

// Shared by the "save" and "load" operations and by a control operation with either code; the
// variant carries what differs. The result is a Control step with a file name, which a plain
// ControlEntry call has no room for.
ScriptStep ReadFileStep(const Json& op, const std::string& path, int32_t code, const FileVariant& variant,
                        const ScenarioFiles& files, Scenario& scenario) {
    ScriptStep step;
    step.kind = StepKind::Control;
    step.code = code;
    // Taken when "path" stands alone. If "file" is there too, the operation goes on to the check
    // below against the fields without "path".
    if (variant.fieldsWithPath.count > 0 && op.contains(operation::kPath.name) && !op.contains(operation::kFile.name)) {
        CheckObject(op, path, variant.fieldsWithPath);
        step.file = PreloadStateFile(op, path, files, scenario);
        return step;
    }
    CheckObject(op, path, variant.fields);
    const Json& name = Required(op, path, operation::kFile.name, variant.missingFile);
    step.file = ReadString(name, FieldPath(path, operation::kFile.name));
    // Names under the prefix belong to state files loaded by path; a save under one
    // would replace the loaded state.
    if (std::string_view(step.file).starts_with(kStateFilePrefix))
        FailField(FieldPath(path, operation::kFile.name), operation::kFile.expected, name);
    return step;
}

// The code is read before the fields are checked, because it decides which fields are allowed.
// Save and load codes go to ReadFileStep; other codes become an ordinary call of ControlEntry with
// the code and an optional value as its two arguments.
ScriptStep ReadControl(const Json& op, const std::string& path, const ScenarioFiles& files, Scenario& scenario) {
    const Json& written = Required(op, path, operation::kCode.name, operation::control::kMissingCode);
    int32_t code = ReadControlCode(written, FieldPath(path, operation::kCode.name));
    if (code == kControlSaveState) return ReadFileStep(op, path, code, kControlSave, files, scenario);
    if (code == kControlLoadState) return ReadFileStep(op, path, code, kControlLoad, files, scenario);
    CheckObject(op, path, operation::control::kFields);
    ScriptStep step;
    step.kind = StepKind::Call;
    step.slot = contract::instance_slot::ControlEntry;
    step.name = "ControlEntry";
    step.args = {code, ReadOptional(op, path, operation::kValue)};
    return step;
}

// Builds a step that writes one int32 into a named field of the host object.
ScriptStep ReadSetObject(const Json& op, const std::string& path) {
    namespace set_object = operation::set_object;
    CheckObject(op, path, set_object::kFields);
    ScriptStep step;
    step.kind = StepKind::SetObject;
    const std::string fieldPath = FieldPath(path, operation::kField.name);
    step.field = ReadString(Required(op, path, operation::kField.name, set_object::kMissingField), fieldPath);
    // A throwaway object, there so that HostObjectField can say whether the name exists; nothing
    // is written to it.
    HostObject probe{};
    if (HostObjectField(probe, step.field) == nullptr)
        FailName(fieldPath, operation::kField.expected, op.at(operation::kField.name), formats::kObjectFieldNames);
    step.value = ReadInt32(Required(op, path, operation::kValue.name, set_object::kMissingValue),
                           FieldPath(path, operation::kValue.name));
    return step;
}

const char* ArgumentsExpected(std::string_view name) {
    for (const formats::OperationArguments& entry : formats::kOperationArguments)
        if (name == entry.operation) return entry.expected;
    return "";
}

// An argument the operation takes, but not with these values (ControlEntry's save
// and load codes, which need a file).
void CheckRefused(const ScriptStep& step, const Json& args, const std::string& argsPath) {
    // Must run after the arguments are counted and converted: refused.index picks the number to
    // compare from step.args and the JSON value for the message from args.
    for (const formats::RefusedArgument& refused : formats::kRefusedArguments) {
        if (step.name != refused.operation) continue;
        for (int i = 0; i < refused.codeCount; ++i)
            if (step.args[refused.index] == refused.codes[i])
                FailField(ElementPath(argsPath, refused.index), refused.expected, args[refused.index]);
    }
}

// Turns an operation named after an instance operation into a Call step, with the slot and
// argument count taken from that operation's entry.
ScriptStep ReadCall(const Json& op, const std::string& path, const InstanceOperation& instanceOperation) {
    CheckObject(op, path, operation::call::kFields);
    const std::string argsPath = FieldPath(path, operation::kArgs.name);
    // A missing "args" counts as an empty list, which suits an operation without arguments. The
    // conditional yields a temporary, and binding it to the reference keeps it alive until the
    // function returns.
    const Json& args = op.contains(operation::kArgs.name) ? op.at(operation::kArgs.name) : Json::array();
    if (!args.is_array() || args.size() != static_cast<size_t>(instanceOperation.argumentCount))
        FailField(argsPath, ArgumentsExpected(instanceOperation.name), args);
    ScriptStep step;
    step.kind = StepKind::Call;
    step.slot = instanceOperation.slot;
    step.name = instanceOperation.name;
    for (size_t i = 0; i < args.size(); ++i) step.args.push_back(ReadInt32(args[i], ElementPath(argsPath, i)));
    CheckRefused(step, args, argsPath);
    return step;
}

// Reads the two fields common to all operations, the frame and "do", then lets "do" choose the
// reader for the rest. Those readers check the full set of fields, since it differs from kind to
// kind.
ScheduledStep ReadOperation(const Json& op, const std::string& path, const ScenarioFiles& files, Scenario& scenario) {
    if (!op.is_object()) FailField(path, file::kOperations.itemExpected, op);
    ScheduledStep scheduled;
    scheduled.frame = static_cast<int32_t>(ReadInteger(Required(op, path, operation::kFrame.name, operation::kFrame.missing),
                                                       FieldPath(path, operation::kFrame.name), operation::kFrame.range));
    const std::string doPath = FieldPath(path, operation::kDo.name);
    const std::string name = ReadString(Required(op, path, operation::kDo.name, operation::kDo.missing), doPath);
    // The fixed words are tried before the instance operations, so a fixed word wins if a name
    // were ever in both.
    if (name == operation::control::kDo)
        scheduled.step = ReadControl(op, path, files, scenario);
    else if (name == operation::save::kDo)
        scheduled.step = ReadFileStep(op, path, kControlSaveState, kSave, files, scenario);
    else if (name == operation::load::kDo)
        scheduled.step = ReadFileStep(op, path, kControlLoadState, kLoad, files, scenario);
    else if (name == operation::set_object::kDo)
        scheduled.step = ReadSetObject(op, path);
    else if (const InstanceOperation* instanceOperation = OperationNamed(name))
        scheduled.step = ReadCall(op, path, *instanceOperation);
    else
        FailName(doPath, operation::kDo.expected, op.at(operation::kDo.name), formats::kOperationKindNames);
    return scheduled;
}

void ReadOperations(const Json& json, const ScenarioFiles& files, Scenario& scenario) {
    const char* name = file::kOperations.name;
    if (!json.contains(name)) return;
    const Json& operations = json.at(name);
    CheckArray(operations, name, file::kOperations.expected);
    // The order of the array is kept and matters: LowerScenario uses it for operations on the same
    // frame.
    for (size_t i = 0; i < operations.size(); ++i)
        scenario.operations.push_back(ReadOperation(operations[i], ElementPath(name, i), files, scenario));
}

// The other kinds of file the commands read, by their "format", so a file given
// as a scenario gets a pointer to the right command.
void RefuseOtherFormats(const Json& json) {
    // Anything without a text "format" passes through here and is left to the field check in
    // ScenarioFromJson.
    if (!json.is_object() || !json.contains("format") || !json.at("format").is_string()) return;
    const std::string_view format = json.at("format").get_ref<const std::string&>();
    // Compares just the beginning, so a format with something after its name is still recognised.
    if (format.starts_with(formats::kHostScriptFormat)) throw InputError(formats::kHostScriptText);
    if (format.starts_with(formats::kReplayResultFormat)) throw InputError(formats::kReplayResultText);
}

}  // namespace

// Checks the top level and then reads section by section. Settings come before operations, so a
// settings file precedes the state files in readPaths.
Scenario ScenarioFromJson(const Json& json, const ScenarioFiles& files) {
    // Comes before the field check, which would otherwise be the first to object to a file of
    // another kind and hide the more helpful message.
    RefuseOtherFormats(json);
    CheckObject(json, "", file::kFields);
    Scenario scenario;
    // Read for its check alone: the value must be a string, and is then dropped.
    if (json.contains(formats::kSchemaField)) ReadString(json.at(formats::kSchemaField), formats::kSchemaField);
    if (json.contains(file::kTitle.name)) scenario.title = ReadString(json.at(file::kTitle.name), file::kTitle.name);
    scenario.frames = ReadOptional(json, "", file::kFrames);
    ReadSettings(json, files, scenario);
    ReadStart(json, scenario);
    ReadHost(json, scenario);
    ReadTimeScaling(json, scenario);
    ReadInputs(json, scenario);
    ReadOperations(json, files, scenario);
    return scenario;
}

// Both ends of a stretch count, and overlapping stretches are merged. If a player holds bit 1 in
// frames 1 to 5 and bit 2 in frames 4 to 8, frame 4 gives 3 and frame 6 gives 2.
uint8_t HeldBits(const Scenario& scenario, int32_t player, int32_t frame) {
    uint8_t bits = 0;
    for (const HeldInput& held : scenario.inputs)
        if (held.player == player && frame >= held.from && frame <= held.to) bits |= held.bits;
    return bits;
}

// Copies the fixed part, then writes the steps of each frame in one order: time scaling, inputs by
// player, operations, and a default ScriptStep that closes the frame. With frames at 0 there are
// no steps at all.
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
    // Points into scenario.operations instead of copying the steps; the pointers stay good because
    // the scenario is const here and outlives the list.
    for (const ScheduledStep& scheduled : scenario.operations) byFrame.push_back(&scheduled);
    // The sort must be stable to keep file order within a frame: operations on frames 5, 2, 5 come
    // out as 2, the first 5, the second 5.
    std::stable_sort(byFrame.begin(), byFrame.end(),
                     [](const ScheduledStep* a, const ScheduledStep* b) { return a->frame < b->frame; });
    // Moves forward through byFrame once over all frames. This relies on frames starting at 1, as
    // an earlier one would never match and would hold back those behind it. Operations after the
    // last frame are left out.
    size_t next = 0;

    // What the host currently holds, so only changes become steps.
    bool scalingOn = false;
    double coefficient = 1.0;
    // Starts with nothing held, so a player gets no Input step before the first press. A release
    // is a change too and gives a step with the remaining bits, or 0.
    uint8_t held[kHostPlayerCount] = {};
    for (int32_t frame = 1; frame <= scenario.frames; ++frame) {
        if (!scenario.timeCoefficients.empty()) {
            // Frames count from 1 and the list from 0; past its end the last coefficient holds.
            // With two coefficients, frame 5 gives min(4, 1) = 1, the second one.
            size_t index = std::min(static_cast<size_t>(frame - 1), scenario.timeCoefficients.size() - 1);
            double wanted = scenario.timeCoefficients[index];
            // The scalingOn test makes the first coefficient a step even when it is 1.0, the
            // starting value. Comparing bytes instead of using != means an unchanged NaN would not
            // be repeated each frame, while 0 and -0 count as different.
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
        // Placed after scaling and inputs, so an operation runs with the settings of its own frame
        // already in force.
        for (; next < byFrame.size() && byFrame[next]->frame == frame; ++next) script.steps.push_back(byFrame[next]->step);
        script.steps.push_back(ScriptStep{});
    }
    return script;
}
