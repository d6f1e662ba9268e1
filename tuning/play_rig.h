// The movement's core flown on a host of its own, to measure what settings give
// in play: one object, no time scaling, directions picked as the lowest allowed
// one (as the simulator's stand-in host picks them by default), and the inputs
// held on the settings' player. Freestanding, like the core, so that the page
// measures with the same code in WebAssembly.
#pragma once
#include <stdint.h>

#include "torvane/host_interface.h"
#include "torvane/movement.h"
#include "torvane/settings.h"

// Whichever button the settings make the thruster, holding these fires it.
constexpr uint8_t kThrusterInputs = kInputUp | kInputFire1 | kInputFire2;

struct PlayRig {
    torvane::HostOptions options;
    torvane::HostRunContext context;
    torvane::HostObject object;
    torvane::InstanceStorage storage;
    torvane::MovementInstanceBase* instance;  // in `storage`, once StartFlight has run
};

// A new flight of `settings` from (0, 0), facing `direction` (0..31) and moving
// along it at `speed` speed units; the settings' own initial speed and
// direction give way to these.
void StartFlight(PlayRig* rig, const torvane::Settings& settings, int32_t direction, double speed);
// One host frame with `held` input bits held by the settings' player.
void StepFlight(PlayRig* rig, uint8_t held);
// The frames StepFlight has flown since the program began: what the tuning's
// work is counted in (tuning/work.h), read before and after what it measures.
int64_t FramesFlown();
