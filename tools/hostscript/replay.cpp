#include "tools/hostscript/replay.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <memory>
#include <random>

#include "contract/host_contract.h"
#include "tools/hostscript/instance_operations.h"
#include "tools/hostscript/state_hash.h"
#include "tools/json/hex.h"
#include "torvane/motion_state.h"
#include "torvane/movement.h"

using torvane::CallInstanceOperation;
using torvane::EncodeMotionState;
using torvane::HostObject;
using torvane::LoadSettingsBlock;
using torvane::MotionState;
using torvane::MovementDeleter;
using torvane::MovementInstanceBase;
using torvane::MovementSettingsBase;
using torvane::NewMovementInstance;
using torvane::NewMovementSettings;
using torvane::ReadMotionState;
using torvane::StepFrame;

namespace {

// A fresh directory for one execution's control files, removed with everything in
// it when the execution ends. Names from the script never become paths: each name
// gets a numbered file.
class PrivateFiles {
public:
    PrivateFiles() {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::random_device random;
        // create_directory returns true just when it made the directory, so an existing one is not
        // taken over; another random name is tried instead, up to 100 times.
        for (int attempt = 0; attempt < 100 && directory_.empty(); ++attempt) {
            std::filesystem::path candidate = base / ("torvane-replay-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate, error)) directory_ = candidate;
        }
        if (directory_.empty()) throw InputError("cannot create a temporary directory for control files");
    }
    ~PrivateFiles() {
        std::error_code ignored;
        // With an error_code, file system errors are reported without an exception, which must not
        // escape a destructor.
        std::filesystem::remove_all(directory_, ignored);
    }
    PrivateFiles(const PrivateFiles&) = delete;
    PrivateFiles& operator=(const PrivateFiles&) = delete;

    // A file the host holds before the run starts.
    void Preload(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(PathOf(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw InputError("cannot write the file \"" + name + "\" for the run");
    }

    // Opens the file of that name: created empty for a save, read from its start
    // for a load (a name never saved reads as an empty file). The handle is what
    // the native platform's file routines take: a file descriptor.
    int Open(const std::string& name, bool forSaving) {
        // O_TRUNC drops an earlier save of the same name: without it, 60 bytes written over 100
        // would leave 40 old ones at the end. O_CREAT on a load gives an unknown name an empty
        // file instead of an error.
        int flags = forSaving ? (O_WRONLY | O_CREAT | O_TRUNC) : (O_RDONLY | O_CREAT);
#ifdef O_BINARY
        flags |= O_BINARY;  // Windows C runtimes would otherwise translate line ends
#endif
#ifdef O_CLOEXEC
        flags |= O_CLOEXEC;
#endif
        int fd = open(PathOf(name).c_str(), flags, 0600);
        if (fd < 0) throw InputError("cannot open the control file \"" + name + "\"");
        return fd;
    }

    std::vector<uint8_t> Bytes(const std::string& name) {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // Every file a control step named, in order of first use.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> Contents(const std::vector<std::string>& named) {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> contents;
        for (const std::string& name : named) contents.emplace_back(name, Bytes(name));
        return contents;
    }

private:
    // The number is the count of names seen so far, so the first name gets file0 and the second
    // file1. Preload, Open and Bytes all come through here and so agree on the file for a name.
    std::string PathOf(const std::string& name) {
        auto found = paths_.find(name);
        if (found != paths_.end()) return found->second;
        std::string path = (directory_ / ("file" + std::to_string(paths_.size()))).string();
        return paths_[name] = path;
    }

    std::filesystem::path directory_;
    std::map<std::string, std::string> paths_;
};

// The settings and the instance the host owns, ended with their own Destroy
// (the instance first).
struct OwnedMovement {
    // Declared before the instance because members are destroyed in reverse order; swapping the
    // two would end the settings first.
    std::unique_ptr<MovementSettingsBase, MovementDeleter> settings;
    std::unique_ptr<MovementInstanceBase, MovementDeleter> instance;
};

// Opens a descriptor for this one call and closes it whatever the movement returns. `nextFrame` is
// the number the following frame will have: a save after frame 10 is recorded with 11.
void RunControl(const ScriptStep& step, MovementInstanceBase& instance, HostObject& object, PrivateFiles& files,
                int32_t nextFrame, ReplayResult& result, StateHash& hash) {
    bool saving = step.code == kControlSaveState;
    int fd = files.Open(step.file, saving);
    const int32_t parameters[] = {step.code, fd};
    result.results.push_back(CallInstanceOperation(instance, contract::instance_slot::ControlEntry, &object, parameters));
    close(fd);
    hash.AddResult(result.results.back());
    // Read back at once, because a later save to the same name replaces the content.
    if (saving) result.saves.push_back({nextFrame, step.file, files.Bytes(step.file)});
}

void RunCall(const ScriptStep& step, MovementInstanceBase& instance, HostObject& object, ReplayResult& result,
             StateHash& hash) {
    // Checked here as well as in HostScriptFromJson, since a HostScript can also be filled in
    // directly. CallInstanceOperation gets a bare pointer without a length, and the test for save
    // and load reads args[0], so the count has to be right first.
    const InstanceOperation* operation = OperationAtSlot(step.slot);
    if (operation == nullptr || step.args.size() != static_cast<size_t>(operation->argumentCount))
        throw InputError("call of slot " + std::to_string(step.slot) + " with the wrong arguments");
    // A raw save or load would hand the movement a number that is not a file this
    // execution opened; those go through control steps.
    if (step.slot == contract::instance_slot::ControlEntry && (step.args[0] == kControlSaveState || step.args[0] == kControlLoadState))
        throw InputError("save and load go through a control step, not a call of ControlEntry");
    result.results.push_back(CallInstanceOperation(instance, step.slot, &object, step.args.data()));
    hash.AddResult(result.results.back());
}

// Builds a row from the motion state before and after the frame, the host's object after it, and
// the host's calls in between.
ReplayRow RunStep(MovementInstanceBase& instance, HostObject& object, StandInHost& host, int32_t frame,
                  StateHash& hash) {
    ReplayRow row;
    row.frame = frame;
    MotionState before = ReadMotionState(instance);
    row.xBefore = before.x;
    row.yBefore = before.y;
    row.gx = before.gx;
    row.gy = before.gy;
    // The host's log covers the whole run, so this frame's calls are those from this index on.
    size_t callsBefore = host.calls().size();
    StepFrame(instance, &object);
    MotionState fields = ReadMotionState(instance);
    // The last report of the frame wins; with none, row.code keeps its default.
    for (size_t i = callsBefore; i < host.calls().size(); ++i)
        if (host.calls()[i].routine == HostRoutine::ReportMotionState) row.code = host.calls()[i].arguments.at(0);
    row.X = object.x;
    row.Y = object.y;
    row.direction = object.direction;
    row.speed = object.speed;
    row.x = fields.x;
    row.y = fields.y;
    row.vx = fields.vx;
    row.vy = fields.vy;
    uint8_t record[kMotionStateRecordSize];
    EncodeMotionState(fields, record);
    hash.AddFrame(object, row.code, record);
    return row;
}

}  // namespace

ReplayResult Replay(const HostScript& script) {
    // Declared before the movement so that it is destroyed after it: the instance is created with
    // a pointer to this host's object.
    StandInHost host;
    host.SetPickPolicy(script.pickPolicy, script.pickSeed);
    host.SetBounceAnswer(script.bounceX, script.bounceY);
    PrivateFiles files;
    for (const auto& [name, bytes] : script.files) files.Preload(name, bytes);
    ReplayResult result;
    std::vector<std::string> named;  // files the control steps name, in order of first use

    OwnedMovement movement;
    movement.settings.reset(NewMovementSettings());
    if (movement.settings == nullptr) throw InputError("out of memory for the settings");
    if (LoadSettingsBlock(*movement.settings, script.settingsBlock, kSettingsBlockSize) != 1)
        throw InputError("settingsBlock: the movement does not load it (its version byte must be 0)");
    // The starting values are set before the instance is created, since creation receives the
    // object's address.
    HostObject& object = host.object();
    object.x = script.objectX;
    object.y = script.objectY;
    object.bounceFirst = script.bounceFirst;
    object.bounceSecond = script.bounceSecond;
    movement.instance.reset(NewMovementInstance(*movement.settings, &object));
    if (movement.instance == nullptr) throw InputError("out of memory for the instance");
    MovementInstanceBase& instance = *movement.instance;

    int32_t frame = 0;
    StateHash hash;
    for (const ScriptStep& step : script.steps) {
        switch (step.kind) {
            // The counter goes up before the call, so the first frame is 1; other kinds of step
            // leave it alone.
            case StepKind::Step: result.trace.push_back(RunStep(instance, object, host, ++frame, hash)); break;
            case StepKind::Input: host.SetInput(step.player, static_cast<uint8_t>(step.bits)); break;
            case StepKind::TimeScaling: host.SetTimeScaling(step.on, step.coefficient); break;
            // HostObjectField gives null for an unknown name, so the script must hold a known one,
            // as HostScriptFromJson ensures.
            case StepKind::SetObject: *HostObjectField(object, step.field) = step.value; break;
            case StepKind::Call: RunCall(step, instance, object, result, hash); break;
            case StepKind::Control:
                // Loads count as well as saves. A preloaded file that no control step names stays
                // out of the result.
                if (std::find(named.begin(), named.end(), step.file) == named.end()) named.push_back(step.file);
                RunControl(step, instance, object, files, frame + 1, result, hash);
                break;
        }
    }
    result.stateHash = hash.value();
    // Copied while the movement still exists, so host calls made during its destruction would not
    // appear. The files, too, must be read before `files` removes its directory.
    result.calls = host.calls();
    result.files = files.Contents(named);
    MotionState fields = ReadMotionState(instance);
    result.final = {fields.thrust,         fields.deceleration,     fields.rotationSpeed, fields.gravityStrength,
                    fields.gravityDirection, fields.thrusterButton, fields.halted,        object.player};
    return result;
}

// The caller chooses through `exactDouble` how doubles are written. The values from before the
// frame, such as xBefore and gx, are left out.
OrderedJson ReplayRowToJson(const ReplayRow& row, OrderedJson (*exactDouble)(double)) {
    return {{"frame", row.frame},
            {"X", row.X},
            {"Y", row.Y},
            {"direction", row.direction},
            {"speed", row.speed},
            {"code", row.code},
            {"x", exactDouble(row.x)},
            {"y", exactDouble(row.y)},
            {"vx", exactDouble(row.vx)},
            {"vy", exactDouble(row.vy)}};
}

// Doubles are written as their bits in hex, so two results can be compared exactly. The saves and
// the final values are not written; `files` holds each named file as it was after the last step.
OrderedJson ReplayResultToJson(const ReplayResult& result) {
    OrderedJson trace = OrderedJson::array();
    for (const ReplayRow& row : result.trace)
        trace.push_back(ReplayRowToJson(row, [](double value) { return OrderedJson(HexOfDouble(value)); }));
    OrderedJson calls = OrderedJson::array();
    for (const HostCall& call : result.calls)
        calls.push_back({{"routine", HostRoutineName(call.routine)}, {"args", call.arguments}, {"result", call.result}});
    OrderedJson files = OrderedJson::object();
    for (const auto& [name, bytes] : result.files) files[name] = HexOfBytes(bytes);
    return {{"format", kReplayFormat}, {"trace", trace},        {"calls", calls},
            {"results", result.results}, {"files", files}, {"stateHash", HexOfUint64(result.stateHash)}};
}
