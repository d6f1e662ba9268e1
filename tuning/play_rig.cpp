#include "tuning/play_rig.h"

#include "core/host/host_rig.h"
#include "core/motion/direction.h"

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

void StartFlight(PlayRig* rig, const MovementSettings& settings, int32_t direction, double speed) {
    rig->options = HostOptions{};
    rig->context = HostRunContext{};
    rig->object = HostObject{};
    WireHostContext(&rig->context, &rig->options, {&Ignore, &LowestAllowed, &NoBounce, &IgnoreMove});
    AttachHostObject(&rig->object, &rig->context);

    rig->settings = settings;
    rig->settings.initialDirections = 1u << (static_cast<uint32_t>(direction) % kDirections);
    rig->settings.initialSpeed = 0;
    rig->instance = MovementInstance{};
    rig->instance.Initialise(&rig->settings, &rig->object);
    Vector2 velocity = VectorAlong(rig->object.direction, speed);
    rig->instance.vx = velocity.x;
    rig->instance.vy = velocity.y;
}

void StepFlight(PlayRig* rig, uint8_t held) {
    int32_t player = rig->object.player;
    for (int32_t p = 0; p < kHostPlayerCount; ++p) rig->context.input[p] = p == player ? held : 0;
    rig->instance.StepFrame(&rig->object);
    ++framesFlown;
}

int64_t FramesFlown() { return framesFlown; }
