// Any bytes as a saved state file: loaded through a real file handle, stepped,
// and saved again. A whole record must come back out of a save exactly as it went
// in (bar the filler, written as zero); a short one must change nothing.
#include <fuzzer/FuzzedDataProvider.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "contract/host_contract.h"
#include "core/motion/motion_state_record.h"
#include "core/motion/movement_instance.h"
#include "core/settings/movement_settings.h"
#include "fuzz/frame_check.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_values.h"
#include "fuzz/memory_file.h"
#include "tools/standin/stand_in_host.h"

using torvane::EncodeMotionState;
using torvane::HostObject;
using torvane::MovementInstance;
using torvane::MovementSettings;

namespace {

constexpr int kMaxFrames = 16;

std::vector<uint8_t> Encoded(const MovementInstance& instance) {
    std::vector<uint8_t> record(kMotionStateRecordSize);
    EncodeMotionState(instance, record.data());
    return record;
}

bool SameHostObject(const HostObject& a, const HostObject& b) { return memcmp(&a, &b, sizeof a) == 0; }

// Saves through the control entry into `file` and returns what reached it.
std::vector<uint8_t> Save(MovementInstance& instance, HostObject& object, MemoryFile& file) {
    file.Reset(nullptr, 0);
    FUZZ_CHECK(instance.ControlEntry(&object, kControlSaveState, file.handle()) != 0);
    std::vector<uint8_t> saved = file.Contents();
    FUZZ_CHECK(saved.size() == kMotionStateRecordSize);
    return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile input;
    static MemoryFile output;

    StandInHost host;
    MovementSettings settings;
    MovementInstance instance;
    HostObject& object = host.object();
    instance.Initialise(&settings, &object);

    const std::vector<uint8_t> before = Encoded(instance);
    const HostObject objectBefore = object;
    input.Reset(data, size);
    const int32_t loaded = instance.ControlEntry(&object, kControlLoadState, input.handle());
    const bool whole = size >= kMotionStateRecordSize;
    FUZZ_CHECK(loaded == (whole ? 1 : 0));
    FUZZ_CHECK(SameHostObject(object, objectBefore));
    if (!whole) {
        FUZZ_CHECK(Encoded(instance) == before);
    } else {
        std::vector<uint8_t> expected(data, data + kMotionStateRecordSize);
        memset(expected.data() + kStateFiller, 0, kMotionStateRecordSize - kStateFiller);
        FUZZ_CHECK(Save(instance, object, output) == expected);
    }

    // What follows the record drives the frames: inputs, time scaling with any
    // coefficient, and now and then a direction the host writes in by itself.
    FuzzedDataProvider rest(data + (whole ? kMotionStateRecordSize : size), whole ? size - kMotionStateRecordSize : 0);
    for (int frame = 0; frame < kMaxFrames && rest.remaining_bytes() > 0; ++frame) {
        host.SetInput(0, rest.ConsumeIntegral<uint8_t>());
        if (rest.ConsumeBool()) host.SetTimeScaling(rest.ConsumeBool(), ConsumeCoefficient(rest));
        if (rest.ConsumeProbability<float>() < 0.1f) object.direction = ConsumeValue(rest);
        StepFrameChecked(host, instance, object);
    }

    // The stepped state saves whole and loads back into another instance bit for bit.
    const std::vector<uint8_t> saved = Save(instance, object, output);
    FUZZ_CHECK(saved == Encoded(instance));
    MovementInstance restored;
    output.Rewind();
    FUZZ_CHECK(restored.ControlEntry(&object, kControlLoadState, output.handle()) == 1);
    FUZZ_CHECK(Encoded(restored) == saved);
    return 0;
}
