/*
 * Runs one movement of the loaded module, saves it to a real file and loads it back, then repeats
 * the calls with handles that cannot serve. Snapshots taken around the calls show what each one
 * changed. The order matters: the file "state" written by the save is read by the later load and
 * opened again by two of the misuses. Each outcome becomes a line in the report, and a failed
 * check does not stop the ones after it.
 */
#include "file_checks.h"

#include <algorithm>
#include <vector>

#include "control_files.h"
#include "module_executor.h"

using torvane::HostObject;

namespace {

// The instance's saved fields and the host's object, to see whether a call
// changed anything.
std::vector<uint8_t> Snapshot(const ModuleObject& instance, const HostObject& object) {
    // The instance's fields fill the first kStateFiller bytes and the object follows them.
    // CheckFiles relies on this split to compare the two parts separately.
    std::vector<uint8_t> bytes(kStateFiller);
    ReadInstanceRecord(instance, bytes.data());
    const uint8_t* record = reinterpret_cast<const uint8_t*>(&object);
    bytes.insert(bytes.end(), record, record + sizeof object);
    return bytes;
}

}  // namespace

void CheckFiles(const LoadedModule& module, CheckReport& report) {
    StandInHost host;
    HostObject& object = host.object();
    object.x = 320;
    object.y = 240;
    // Declared after the host, so it is destroyed first and the module's objects end while the
    // host's object still exists.
    OwnedMovement movement;
    StartMovement(module, nullptr, object, movement);
    const ModuleObject& instance = movement.instance;
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) instance.Call(contract::instance_slot::StepFrame, &object);
    };
    // A HostFile made in the call's argument list lives until the end of that statement, so the
    // handle is open during the call and closed before the file is read back.
    auto control = [&](int32_t code, const HostFile& file) {
        return static_cast<int32_t>(instance.Call(contract::instance_slot::ControlEntry, &object, code, file.value()));
    };
    host.SetInput(0, kInputUp | kInputLeft);  // thrust and turn: every saved field moves
    step(13);

    ControlFiles files;
    const std::vector<uint8_t> saved = Snapshot(instance, object);
    int32_t result = control(kControlSaveState, files.OpenForSave("state"));
    // The expected file comes from the snapshot taken before the save: the instance's fields, then
    // zeros up to the full record size.
    std::vector<uint8_t> record(saved.begin(), saved.begin() + kStateFiller);
    record.resize(kMotionStateRecordSize, 0);
    const std::vector<uint8_t> file = files.Bytes("state");
    report.Check("a save writes the " + std::to_string(kMotionStateRecordSize) + "-byte record through WriteFile",
                 result == 1 && file == record,
                 "result " + std::to_string(result) + ", " + std::to_string(file.size()) + " bytes");

    // Moves the instance on from the saved state; without these frames a load that did nothing
    // could pass.
    step(5);
    const std::vector<uint8_t> moved = Snapshot(instance, object);
    int32_t loaded, atEnd;
    std::vector<uint8_t> afterLoad, afterEnd;
    {
        // Both loads share one handle. The first reads the whole record and leaves the position at
        // the end, so the second finds no bytes.
        HostFile reading = files.OpenForLoad("state");
        loaded = control(kControlLoadState, reading);
        afterLoad = Snapshot(instance, object);
        atEnd = control(kControlLoadState, reading);
        afterEnd = Snapshot(instance, object);
    }
    // Below this offset the bytes must be those saved; from it on they must be the object's as the
    // five extra frames left it, not as it was at the save.
    const size_t fields = kStateFiller;
    report.Check("a load reads it back through ReadFile, and leaves the host's object alone",
                 loaded == 1 && std::equal(saved.begin(), saved.begin() + fields, afterLoad.begin()) &&
                     std::equal(moved.begin() + fields, moved.end(), afterLoad.begin() + fields),
                 "result " + std::to_string(loaded));
    report.Check("a load at the end of the file fails and changes nothing", atEnd == 0 && afterEnd == afterLoad,
                 "result " + std::to_string(atEnd));

    // The handles a load or save cannot use: each must fail, changing nothing.
    std::vector<uint8_t> shortRecord(kMotionStateRecordSize - 1, 0x11);
    files.Write("short", shortRecord);
    struct Misuse {
        const char* what;
        int32_t code;
        const char* file;
        DWORD access;
    };
    const Misuse misuses[] = {
        {"a load of a record one byte short", kControlLoadState, "short", GENERIC_READ},
        {"a save through a handle opened for reading only", kControlSaveState, "state", GENERIC_READ},
        {"a load through a handle opened for writing only", kControlLoadState, "state", GENERIC_WRITE},
    };
    for (const Misuse& misuse : misuses) {
        // Taken afresh for each misuse, so a change made by one is not blamed on the next.
        const std::vector<uint8_t> before = Snapshot(instance, object);
        const std::vector<uint8_t> fileBefore = files.Bytes(misuse.file);
        // OPEN_EXISTING neither creates nor empties the file. The disposition used for a normal
        // save would truncate it and make the comparison with fileBefore fail.
        int32_t answer = control(misuse.code, files.Open(misuse.file, misuse.access, OPEN_EXISTING));
        bool unchanged = Snapshot(instance, object) == before && files.Bytes(misuse.file) == fileBefore;
        report.Check(std::string(misuse.what) + " fails and changes nothing", answer == 0 && unchanged,
                     "result " + std::to_string(answer) + (unchanged ? "" : ", something changed"));
    }
}
