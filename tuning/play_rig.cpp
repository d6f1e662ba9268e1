#include "tuning/play_rig.h"

#include "torvane/direction.h"
#include "torvane/host_rig.h"
#include "torvane/motion_state.h"

using torvane::AttachHostObject;
using torvane::DirectionVector;
using torvane::HostObject;
using torvane::HostOptions;
using torvane::HostRunContext;
using torvane::PlaceMovementInstance;
using torvane::SetVelocity;
using torvane::Settings;
using torvane::StepFrame;
using torvane::WireHostContext;

namespace {

// The host's routines: the measurements need only the direction picks.
int32_t Ignore(HostObject*, int32_t) { return 0; }
int32_t IgnoreMove(HostObject*) { return 0; }
int32_t LowestAllowed(HostObject*, uint32_t mask) {
    for (int32_t direction = 0; direction < kDirections; ++direction)
        if ((mask >> direction & 1u) != 0) return direction;
    return 0;
}
int32_t NoBounce(HostObject*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t*, int32_t*) { return 0; }

// One count for the program: the command line, the fuzzer, the benchmarks and
// the page each tune on a single thread, and a reader takes only differences.
int64_t framesFlown = 0;

}  // namespace

void StartFlight(PlayRig* rig, const Settings& settings, int32_t direction, double speed) {
    rig->options = HostOptions{};
    rig->context = HostRunContext{};
    rig->object = HostObject{};
    WireHostContext(&rig->context, &rig->options, {&Ignore, &LowestAllowed, &NoBounce, &IgnoreMove});
    AttachHostObject(&rig->object, &rig->context);

    Settings flown = settings;
    flown.initialDirections = 1u << (static_cast<uint32_t>(direction) % kDirections);
    flown.initialSpeed = 0;
    rig->instance = &PlaceMovementInstance(&rig->storage, flown, &rig->object);
    SetVelocity(*rig->instance, DirectionVector(rig->object.direction, speed));
}

void StepFlight(PlayRig* rig, uint8_t held) {
    int32_t player = rig->object.player;
    for (int32_t p = 0; p < kHostPlayerCount; ++p) rig->context.input[p] = p == player ? held : 0;
    StepFrame(*rig->instance, &rig->object);
    ++framesFlown;
}

int64_t FramesFlown() { return framesFlown; }
