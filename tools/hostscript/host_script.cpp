/*
 * Converts a HostScript to its JSON form and back, and looks up host object fields and pick
 * policies by name. Reading works from the outside in: an object's keys are checked first, then
 * its values, and a mismatch fails with the path of the field at fault. Steps have one function
 * per direction, both using the same name table, so a new step kind needs a table entry and a case
 * in both switches. Replay relies on what reading establishes, such as known field names and valid
 * slots.
 */
#include "tools/hostscript/host_script.h"

#include <cstring>

#include "contract/host_contract.h"
#include "tools/hostscript/instance_operations.h"
#include "tools/json/hex.h"

using torvane::HostObject;
using torvane::HostObjectFieldEntry;
using torvane::kHostObjectFields;

namespace {

struct StepName {
    StepKind kind;
    const char* name;
};

// Both directions search this table, so its order is free, but a kind without an entry would be
// written as "?", which StepFromJson rejects.
constexpr StepName kStepNames[] = {
    {StepKind::Step, "step"},           {StepKind::Input, "input"}, {StepKind::TimeScaling, "timeScaling"},
    {StepKind::SetObject, "setObject"}, {StepKind::Call, "call"},   {StepKind::Control, "control"},
};

// PickPolicy's values in order, by the names the formats give them.
constexpr formats::Names kPickPolicyNames = formats::kPickPolicyNames;
// The lookups below turn a policy into an index and back by a plain cast, so a different order
// would name the wrong policy.
static_assert(kPickPolicyNames.count == 3 && static_cast<int>(PickPolicy::Random) == 2,
              "one name for each pick policy, in PickPolicy's order");

const char* StepKindName(StepKind kind) {
    for (const StepName& entry : kStepNames)
        if (entry.kind == kind) return entry.name;
    return "?";
}

// Writes the kind's own fields and leaves the rest out, as StepFromJson accepts no others. A Step
// is just its "do" key.
OrderedJson StepToJson(const ScriptStep& step) {
    OrderedJson json = {{"do", StepKindName(step.kind)}};
    switch (step.kind) {
        case StepKind::Step: break;
        case StepKind::Input:
            json["player"] = step.player;
            json["bits"] = step.bits;
            break;
        case StepKind::TimeScaling:
            json["on"] = step.on;
            // The bits go out as hex rather than as a decimal number, so the same double comes
            // back without rounding.
            json["coefficient"] = HexOfDouble(step.coefficient);
            break;
        case StepKind::SetObject:
            json["field"] = step.field;
            json["value"] = step.value;
            break;
        case StepKind::Call:
            json["slot"] = step.slot;
            json["name"] = step.name;
            json["args"] = step.args;
            break;
        case StepKind::Control:
            json["code"] = step.code;
            json["file"] = step.file;
            break;
    }
    return json;
}

// Reads the kind first, since it decides which keys are allowed. The list given to CheckObject
// holds optional keys too; the mandatory ones are those fetched through Required. `path` is the
// step's place in the script, for messages.
ScriptStep StepFromJson(const Json& json, const std::string& path) {
    if (!json.is_object()) FailField(path, "a step object {\"do\": ...}", json);
    const std::string kindName = ReadString(Required(json, path, "do"), FieldPath(path, "do"));
    ScriptStep step;
    bool known = false;
    // step.kind is already Step by default, so a separate flag has to tell a match from no match.
    for (const StepName& entry : kStepNames)
        if (kindName == entry.name) step.kind = entry.kind, known = true;
    if (!known)
        FailField(FieldPath(path, "do"), "step, input, timeScaling, setObject, call or control", json.at("do"));
    auto field = [&](const char* key) -> const Json& { return Required(json, path, key); };
    auto fieldPath = [&](const char* key) { return FieldPath(path, key); };
    switch (step.kind) {
        case StepKind::Step: CheckObject(json, path, {"do"}); break;
        case StepKind::Input:
            CheckObject(json, path, {"do", "player", "bits"});
            step.player = static_cast<int32_t>(ReadInteger(field("player"), fieldPath("player"), 0, kHostPlayerCount - 1));
            // Replay narrows the value to uint8_t for the host, so 256 would turn into 0 there.
            step.bits = static_cast<int32_t>(ReadInteger(field("bits"), fieldPath("bits"), 0, 255));
            break;
        case StepKind::TimeScaling: {
            CheckObject(json, path, {"do", "on", "coefficient"});
            step.on = ReadBool(field("on"), fieldPath("on"));
            auto coefficient = DoubleOfHex(ReadString(field("coefficient"), fieldPath("coefficient")));
            if (!coefficient) FailField(fieldPath("coefficient"), "16 hex digits (the bits of a double)", field("coefficient"));
            step.coefficient = *coefficient;
            break;
        }
        case StepKind::SetObject: {
            CheckObject(json, path, {"do", "field", "value"});
            step.field = ReadString(field("field"), fieldPath("field"));
            // A throwaway object, needed because HostObjectField looks names up on an object.
            // Replay dereferences the same lookup without testing it, so an unknown name has to
            // stop here.
            HostObject probe{};
            if (HostObjectField(probe, step.field) == nullptr)
                FailField(fieldPath("field"), "one of " + HostObjectFieldNames(), field("field"));
            step.value = ReadInt32(field("value"), fieldPath("value"));
            break;
        }
        case StepKind::Call: {
            CheckObject(json, path, {"do", "slot", "name", "args"});
            // This range makes OperationAtSlot's result non-null, which the lines below depend on.
            step.slot = static_cast<int32_t>(
                ReadInteger(field("slot"), fieldPath("slot"), kFirstOperationSlot, kLastOperationSlot));
            const InstanceOperation* operation = OperationAtSlot(step.slot);
            // The name is not compared with the slot, which alone decides what is called. Left
            // out, it is filled in from the contract.
            step.name = json.contains("name") ? ReadString(json.at("name"), fieldPath("name")) : operation->name;
            // A missing list counts as an empty one, which suits operations without arguments. As
            // one branch yields a temporary, the conditional makes a new value either way, and the
            // reference keeps it alive to the end of the case.
            const Json& args = json.contains("args") ? json.at("args") : Json::array();
            CheckArray(args, fieldPath("args"), "a list of integers");
            // The count leaves out the host object, which Replay passes separately: an operation
            // with the parameters "x, y" needs two integers here.
            if (args.size() != static_cast<size_t>(operation->argumentCount))
                FailField(fieldPath("args"),
                          Counted(static_cast<size_t>(operation->argumentCount), "integer") +
                              (*operation->parameters != '\0' ? std::string(" (") + operation->parameters + ")" : "") + " for slot " +
                              std::to_string(step.slot),
                          args);
            for (size_t i = 0; i < args.size(); ++i)
                step.args.push_back(ReadInt32(args[i], ElementPath(fieldPath("args"), i)));
            break;
        }
        case StepKind::Control:
            CheckObject(json, path, {"do", "code", "file"});
            step.code = ReadInt32(field("code"), fieldPath("code"));
            // Other control codes can be sent with a call step; this kind is for the two that need
            // a file.
            if (step.code != kControlSaveState && step.code != kControlLoadState)
                FailField(fieldPath("code"),
                          std::to_string(kControlSaveState) + " (save) or " + std::to_string(kControlLoadState) + " (load)",
                          field("code"));
            step.file = ReadString(field("file"), fieldPath("file"));
            break;
    }
    return step;
}

}  // namespace

// The pointer leads into `object` itself, so a write through it changes the object, and it must
// not outlive it. Null means that no field has exactly this name.
int32_t* HostObjectField(HostObject& object, const std::string& name) {
    for (const HostObjectFieldEntry& field : kHostObjectFields)
        if (name == field.name) return &(object.*field.member);
    return nullptr;
}

std::string HostObjectFieldNames() {
    std::string names;
    for (const HostObjectFieldEntry& field : kHostObjectFields) names += (names.empty() ? "" : ", ") + std::string(field.name);
    return names;
}

const char* PickPolicyName(PickPolicy policy) { return kPickPolicyNames.items[static_cast<int>(policy)]; }

std::optional<PickPolicy> PickPolicyNamed(const std::string& name) {
    for (int i = 0; i < kPickPolicyNames.count; ++i)
        if (name == kPickPolicyNames.items[i]) return static_cast<PickPolicy>(i);
    return std::nullopt;
}

// Keys come out in the order they are added, which is why the steps are built first but attached
// last, after the optional files.
OrderedJson HostScriptToJson(const HostScript& script) {
    OrderedJson steps = OrderedJson::array();
    for (const ScriptStep& step : script.steps) steps.push_back(StepToJson(step));
    OrderedJson json = {
        {"format", kHostScriptFormat},
        {"settingsBlock", HexOfBytes({script.settingsBlock, script.settingsBlock + kSettingsBlockSize})},
        {"pick", {{"policy", PickPolicyName(script.pickPolicy)}, {"seed", script.pickSeed}}},
        {"bounce", {{"x", script.bounceX}, {"y", script.bounceY}}},
        {"object",
         {{"x", script.objectX}, {"y", script.objectY}, {"bounceFirst", script.bounceFirst},
          {"bounceSecond", script.bounceSecond}}},
    };
    // Only scripts that start with files say so, so every other script reads as before.
    if (!script.files.empty()) {
        OrderedJson files = OrderedJson::object();
        for (const auto& [name, bytes] : script.files) files[name] = HexOfBytes(bytes);
        json["files"] = files;
    }
    json["steps"] = steps;
    return json;
}

HostScript HostScriptFromJson(const Json& json) {
    // The optional "files" has to be listed too, or scripts that start with files would be
    // refused.
    CheckObject(json, "", {"format", "settingsBlock", "pick", "bounce", "object", "files", "steps"});
    HostScript script;
    if (ReadString(Required(json, "", "format"), "format") != kHostScriptFormat)
        FailField("format", std::string("\"") + kHostScriptFormat + "\"", json.at("format"));

    const Json& block = Required(json, "", "settingsBlock");
    auto bytes = BytesOfHex(ReadString(block, "settingsBlock"));
    // Two digits make one byte. The size has to match exactly because the copy below takes
    // kSettingsBlockSize bytes whatever the vector holds.
    if (!bytes || bytes->size() != kSettingsBlockSize) FailField("settingsBlock",
                  std::to_string(2 * kSettingsBlockSize) + " hex digits (" + std::to_string(kSettingsBlockSize) + " bytes)", block);
    std::memcpy(script.settingsBlock, bytes->data(), kSettingsBlockSize);

    const Json& pick = Required(json, "", "pick");
    CheckObject(pick, "pick", {"policy", "seed"});
    const std::string policy = ReadString(Required(pick, "pick", "policy"), "pick.policy");
    std::optional<PickPolicy> named = PickPolicyNamed(policy);
    if (!named) FailField("pick.policy", formats::host::kPick.expected, pick.at("policy"));
    script.pickPolicy = *named;
    // Without a seed the struct's default of 0 stays. The upper bound keeps the cast to uint32_t
    // lossless.
    if (pick.contains("seed")) script.pickSeed = static_cast<uint32_t>(ReadInteger(pick.at("seed"), "pick.seed", 0, UINT32_MAX));

    const Json& bounce = Required(json, "", "bounce");
    CheckObject(bounce, "bounce", {"x", "y"});
    script.bounceX = ReadInt32(Required(bounce, "bounce", "x"), "bounce.x");
    script.bounceY = ReadInt32(Required(bounce, "bounce", "y"), "bounce.y");

    const Json& object = Required(json, "", "object");
    CheckObject(object, "object", {"x", "y", "bounceFirst", "bounceSecond"});
    script.objectX = ReadInt32(Required(object, "object", "x"), "object.x");
    script.objectY = ReadInt32(Required(object, "object", "y"), "object.y");
    script.bounceFirst = ReadInt32(Required(object, "object", "bounceFirst"), "object.bounceFirst");
    script.bounceSecond = ReadInt32(Required(object, "object", "bounceSecond"), "object.bounceSecond");

    if (json.contains("files")) {
        const Json& files = json.at("files");
        if (!files.is_object()) FailField("files", "an object of file names and their bytes in hex", files);
        for (const auto& [name, hex] : files.items()) {
            auto bytes = BytesOfHex(ReadString(hex, FieldPath("files", name)));
            if (!bytes) FailField(FieldPath("files", name), "the file's bytes as hex digits", hex);
            script.files.emplace_back(name, *bytes);
        }
    }

    const Json& steps = Required(json, "", "steps");
    CheckArray(steps, "steps", "a list of steps");
    // The order is kept because it is the order of execution; a failing step is named by its
    // index.
    for (size_t i = 0; i < steps.size(); ++i) script.steps.push_back(StepFromJson(steps[i], ElementPath("steps", i)));
    return script;
}
