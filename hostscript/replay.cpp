#include "hostscript/replay.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "contract/host_contract.h"
#include "hostscript/hex.h"
#include "hostscript/instance_operations.h"
#include "hostscript/state_hash.h"
#include "motion/movement_instance.h"
#include "settings/movement_settings.h"

namespace {

// A fresh directory for one execution's control files, removed with everything in
// it when the execution ends. Names from the script never become paths: each name
// gets a numbered file.
class PrivateFiles {
public:
    // mkdtemp replaces the XXXXXX in the buffer itself, so directory_ can be taken from pattern
    // only after the call succeeds.
    PrivateFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "torvane-replay-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw InputError("cannot create a temporary directory for control files");
        directory_ = pattern;
    }
    ~PrivateFiles() {
        // With an error code remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    // Two copies would share one directory, and the first to end would delete it under the other.
    PrivateFiles(const PrivateFiles&) = delete;
    PrivateFiles& operator=(const PrivateFiles&) = delete;

    // Opens the file of that name: created empty for a save, read from its start
    // for a load (a name never saved reads as an empty file).
    int Open(const std::string& name, bool forSaving) {
        // O_CREAT on a load is what lets a name never saved open as an empty file. That name then
        // also shows up in Contents, with no bytes. The caller must close the descriptor.
        int flags = forSaving ? (O_WRONLY | O_CREAT | O_TRUNC) : (O_RDONLY | O_CREAT);
        int fd = open(PathOf(name).c_str(), flags | O_CLOEXEC, 0600);
        if (fd < 0) throw InputError("cannot open the control file \"" + name + "\"");
        return fd;
    }

    // Lists files in the order the script first used them, not by name.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> Contents() const {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> contents;
        for (const std::string& name : order_) {
            std::ifstream in(paths_.at(name), std::ios::binary);
            contents.emplace_back(name, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
        }
        return contents;
    }

private:
    // A new name takes the count of names so far as its number: the first gets file0, the second
    // file1. Each name goes into both order_ and paths_, so the at() in Contents finds it.
    std::string PathOf(const std::string& name) {
        auto found = paths_.find(name);
        if (found != paths_.end()) return found->second;
        std::string path = (directory_ / ("file" + std::to_string(order_.size()))).string();
        order_.push_back(name);
        return paths_[name] = path;
    }

    std::filesystem::path directory_;
    std::map<std::string, std::string> paths_;
    std::vector<std::string> order_;
};

// The settings and the instance the host owns, ended with their own Destroy.
struct OwnedMovement {
    MovementSettings* settings = nullptr;
    MovementInstanceBase* instance = nullptr;
    // Also runs when Replay throws halfway, so either pointer may still be null. The instance goes
    // first because it was made from the settings.
    ~OwnedMovement() {
        if (instance != nullptr) instance->Destroy();
        if (settings != nullptr) settings->Destroy();
    }
};

// Only the save code empties the file; any other code opens it for reading. The descriptor is open
// just for this one call, so a later load of the same name opens afresh and reads from the start.
void RunControl(const ScriptStep& step, MovementInstanceBase& instance, HostObject& object, PrivateFiles& files,
                ReplayResult& result, StateHash& hash) {
    int fd = files.Open(step.file, step.code == kControlSaveState);
    result.results.push_back(instance.ControlEntry(&object, step.code, fd));
    close(fd);
    hash.AddResult(result.results.back());
}

void RunCall(const ScriptStep& step, MovementInstanceBase& instance, HostObject& object, ReplayResult& result,
             StateHash& hash) {
    // The count is checked before anything reads the arguments: call receives a bare pointer with
    // no length, and the test below looks at args[0].
    const InstanceOperation* operation = OperationAtSlot(step.slot);
    if (operation == nullptr || step.args.size() != static_cast<size_t>(operation->argumentCount))
        throw InputError("call of slot " + std::to_string(step.slot) + " with the wrong arguments");
    // A raw save or load would hand the movement a number that is not a file this
    // execution opened; those go through control steps.
    if (step.slot == contract::instance_slot::ControlEntry && (step.args[0] == kControlSaveState || step.args[0] == kControlLoadState))
        throw InputError("save and load go through a control step, not a call of ControlEntry");
    result.results.push_back(operation->call(instance, &object, step.args.data()));
    hash.AddResult(result.results.back());
}

// instance and fields are the same object, stepped through its interface and read through its
// concrete type.
ReplayRow RunStep(MovementInstanceBase& instance, MovementInstance& fields, HostObject& object, StandInHost& host,
                  int32_t frame, StateHash& hash) {
    ReplayRow row;
    row.frame = frame;
    // Taken before StepFrame, which may change them. These four values stay in the row;
    // ReplayRowToJson does not write them.
    row.xBefore = fields.x;
    row.yBefore = fields.y;
    row.gx = fields.gx;
    row.gy = fields.gy;
    // The host's log keeps growing over the run, so only entries from this index on belong to this
    // frame. If several report a motion state, the last one gives row.code; if none does, the row
    // keeps its initial code.
    size_t callsBefore = host.calls().size();
    instance.StepFrame(&object);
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
    hash.AddFrame(object, row.code, fields);
    return row;
}

}  // namespace

ReplayResult Replay(const HostScript& script) {
    StandInHost host;
    host.SetPickPolicy(script.pickPolicy, script.pickSeed);
    host.SetBounceAnswer(script.bounceX, script.bounceY);
    PrivateFiles files;
    ReplayResult result;

    // Declared after host and files, so it is destroyed before them and the instance ends while
    // its host still exists.
    OwnedMovement movement;
    movement.settings = new MovementSettings;
    if (movement.settings == nullptr) throw InputError("out of memory for the settings");
    if (movement.settings->LoadBlock(script.settingsBlock, kSettingsBlockSize, 0) != 1)
        throw InputError("settingsBlock: the movement does not load it (its version byte must be 0)");
    // The object is filled in before Initialise, so anything read from it there is already the
    // script's.
    HostObject& object = host.object();
    object.x = script.objectX;
    object.y = script.objectY;
    object.bounceFirst = script.bounceFirst;
    object.bounceSecond = script.bounceSecond;
    movement.instance = movement.settings->CreateInstance();
    if (movement.instance == nullptr) throw InputError("out of memory for the instance");
    MovementInstanceBase& instance = *movement.instance;
    // Natively the instance is known to be this movement's, so its fields can be read.
    MovementInstance& fields = static_cast<MovementInstance&>(instance);
    instance.Initialise(movement.settings, &object);

    // Only Step steps raise the number, before use, so the first row is frame 1 however many other
    // steps precede it.
    int32_t frame = 0;
    StateHash hash;
    for (const ScriptStep& step : script.steps) {
        switch (step.kind) {
            case StepKind::Step: result.trace.push_back(RunStep(instance, fields, object, host, ++frame, hash)); break;
            case StepKind::Input: host.SetInput(step.player, static_cast<uint8_t>(step.bits)); break;
            case StepKind::TimeScaling: host.SetTimeScaling(step.on, step.coefficient); break;
            // Written straight into the host's record, without telling the instance. Like Input
            // and TimeScaling, this adds nothing to the hash itself; it shows only through later
            // frames and calls.
            case StepKind::SetObject: *HostObjectField(object, step.field) = step.value; break;
            case StepKind::Call: RunCall(step, instance, object, result, hash); break;
            case StepKind::Control: RunControl(step, instance, object, files, result, hash); break;
        }
    }
    result.stateHash = hash.value();
    // The whole log, including any calls made outside a frame, which no trace row covers.
    result.calls = host.calls();
    result.files = files.Contents();
    return result;
}

// The caller chooses how doubles are written: ReplayResultToJson passes a hex form, and
// ExactDoubleJson fits the same signature. "X" and "x" are separate keys, the first from the host
// object and the second from the instance.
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

OrderedJson ReplayResultToJson(const ReplayResult& result) {
    // Starting from an explicit array or object makes an empty run print [] or {} rather than
    // null.
    OrderedJson trace = OrderedJson::array();
    for (const ReplayRow& row : result.trace)
        trace.push_back(ReplayRowToJson(row, [](double value) { return OrderedJson(HexOfDouble(value)); }));
    OrderedJson calls = OrderedJson::array();
    for (const HostCall& call : result.calls)
        calls.push_back({{"routine", HostRoutineName(call.routine)}, {"args", call.arguments}, {"result", call.result}});
    OrderedJson files = OrderedJson::object();
    for (const auto& [name, bytes] : result.files) files[name] = HexOfBytes(bytes);
    // The hash is written as hex text because many JSON readers hold numbers as doubles, which
    // lose integer digits above 2^53.
    return {{"format", kReplayFormat}, {"trace", trace},        {"calls", calls},
            {"results", result.results}, {"files", files}, {"stateHash", HexOfUint64(result.stateHash)}};
}
