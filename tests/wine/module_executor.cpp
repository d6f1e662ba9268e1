/*
 * Plays a host script on the loaded module and folds the outcome into one 64-bit hash.
 * StartMovement makes the settings and the instance and initialises it; the steps then run in
 * script order against one host and one object. Frames add the object, the reported code and the
 * instance's record, while calls and control steps add their results. Input, time scaling and
 * object steps add nothing themselves and can show only in what later steps add. A refused start,
 * a bad step or a wrong save throws, so no hash comes back.
 */
#include "module_executor.h"

#include "control_files.h"
#include "tools/hostscript/state_hash.h"

using torvane::HostObject;

namespace {

namespace instance_slot = contract::instance_slot;
namespace settings_slot = contract::settings_slot;

// The code of the frame's ReportMotionState, 0 when it made none.
int32_t ReportedCode(const StandInHost& host) {
    // If a frame reports more than once, the last code counts. The log must have been cleared
    // before the frame, or an older code would be found.
    int32_t code = 0;
    for (const HostCall& call : host.calls())
        if (call.routine == HostRoutine::ReportMotionState) code = call.arguments.at(0);
    return code;
}

// Turns the script's run-time argument count into the fixed argument list that Call needs. The
// object goes first, so a step with two parameters calls a slot of three arguments; Call throws if
// the contract says otherwise.
uint32_t CallOperation(const ModuleObject& instance, HostObject* object, const ScriptStep& step) {
    const std::vector<int32_t>& a = step.args;
    switch (a.size()) {
        case 0: return instance.Call(step.slot, object);
        case 1: return instance.Call(step.slot, object, a[0]);
        case 2: return instance.Call(step.slot, object, a[0], a[1]);
        default: throw ModuleError("no operation takes " + std::to_string(a.size()) + " parameters");
    }
}

// A save the module reported done (to a file created empty) must hold just the
// fields the hash reads at kInstanceRecordOffset, then zero filler.
void CheckSaved(ControlFiles& files, const std::string& name, const ModuleObject& instance) {
    uint8_t record[kStateFiller];
    ReadInstanceRecord(instance, record);
    std::vector<uint8_t> expected(record, record + kStateFiller);
    expected.resize(kMotionStateRecordSize, 0);
    if (files.Bytes(name) != expected)
        throw ModuleError("the state saved to \"" + name + "\" is not the instance's fields at offset " +
                          std::to_string(kInstanceRecordOffset) + " followed by zero filler");
}

}  // namespace

// A null block keeps the settings as CreateMvt made them. Each object is stored in movement as
// soon as it exists, so a throw halfway leaves it to OwnedMovement to end.
void StartMovement(const LoadedModule& module, const uint8_t* block, HostObject& object, OwnedMovement& movement) {
    movement.settings = module.CreateMvt(kMovementId);
    if (movement.settings.address == nullptr) throw ModuleError("CreateMvt gave no settings");
    // Has to come before Initialise, which sets the instance up from these settings.
    if (block != nullptr && movement.settings.Call(settings_slot::LoadBlock, block, kSettingsBlockSize, 0) != 1)
        throw ModuleError("LoadBlock refused the settings block");
    // The slot answers a pointer as a 32-bit number; 0 becomes the null address tested next.
    movement.instance = InstanceObject(reinterpret_cast<void*>(movement.settings.Call(settings_slot::CreateInstance)));
    if (movement.instance.address == nullptr) throw ModuleError("CreateInstance gave no instance");
    movement.instance.Call(instance_slot::Initialise, movement.settings.address, &object);
}

uint64_t ExecuteOnModule(const HostScript& script, const LoadedModule& module) {
    StandInHost host;
    // The host's answers are set before StartMovement because Initialise already calls the host.
    host.SetPickPolicy(script.pickPolicy, script.pickSeed);
    host.SetBounceAnswer(script.bounceX, script.bounceY);
    ControlFiles files;
    for (const auto& [name, bytes] : script.files) files.Write(name, bytes);

    HostObject& object = host.object();
    object.x = script.objectX;
    object.y = script.objectY;
    object.bounceFirst = script.bounceFirst;
    object.bounceSecond = script.bounceSecond;
    // Declared after the host and the files, so the module's objects are destroyed while both
    // still exist.
    OwnedMovement owned;
    StartMovement(module, script.settingsBlock, object, owned);
    const ModuleObject& instance = owned.instance;

    StateHash hash;
    uint8_t record[kStateFiller];
    for (const ScriptStep& step : script.steps) {
        switch (step.kind) {
            case StepKind::Step:
                // Leaves only this frame's calls in the log, so a frame without a report hashes 0
                // and not the code of an earlier one.
                host.ClearCalls();
                instance.Call(instance_slot::StepFrame, &object);
                ReadInstanceRecord(instance, record);
                hash.AddFrame(object, ReportedCode(host), record);
                break;
            case StepKind::Input: host.SetInput(step.player, static_cast<uint8_t>(step.bits)); break;
            case StepKind::TimeScaling: host.SetTimeScaling(step.on, step.coefficient); break;
            case StepKind::SetObject: *HostObjectField(object, step.field) = step.value; break;
            case StepKind::Call: {
                // A raw save or load would hand the module a number that is not a
                // file this execution opened; those go through control steps.
                if (step.slot == instance_slot::ControlEntry &&
                    (step.args.at(0) == kControlSaveState || step.args.at(0) == kControlLoadState))
                    throw InputError("save and load go through a control step, not a call of ControlEntry");
                uint32_t answer = CallOperation(instance, &object, step);
                // Slots count from 1 and the table from 0; Call has already checked the range. A
                // slot without a result leaves a meaningless value, so 0 is hashed in its place to
                // keep the hash repeatable.
                hash.AddResult(instance.slots[step.slot - 1].result ? static_cast<int32_t>(answer) : 0);
                break;
            }
            case StepKind::Control: {
                bool saving = step.code == kControlSaveState;
                int32_t result;
                {
                    // The inner block closes the handle before CheckSaved reads the file. Any code
                    // other than a save opens the file for loading.
                    HostFile file = saving ? files.OpenForSave(step.file) : files.OpenForLoad(step.file);
                    result = static_cast<int32_t>(instance.Call(instance_slot::ControlEntry, &object, step.code, file.value()));
                }
                // Only a save that reported success is compared with the instance; a failed one
                // still adds its result to the hash.
                if (saving && result == 1) CheckSaved(files, step.file, instance);
                hash.AddResult(result);
                break;
            }
        }
    }
    return hash.value();
}
