// A stand-in host with one object, a settings record and an instance on it: the
// smallest world in which a frame can run. Tests change the settings, then Start.
#pragma once
#include <stdint.h>

#include <vector>

#include "core/motion/direction.h"
#include "core/motion/movement_instance.h"
#include "core/settings/movement_settings.h"
#include "tools/standin/stand_in_host.h"

struct Rig {
    StandInHost host;
    torvane::MovementSettings settings;
    torvane::MovementInstance m;

    torvane::HostObject& object() { return host.object(); }

    // Initialises the instance from the settings and forgets Initialise's calls.
    void Start() {
        m.Initialise(&settings, &object());
        host.ClearCalls();
    }
    // Starts with gravity off, so that nothing moves unless a test makes it.
    void StartStill() {
        settings.gravityStrength = 0;
        Start();
    }
    int32_t Step() { return m.StepFrame(&object()); }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    void HoldInput(uint8_t bits) { host.SetInput(object().player, bits); }
    int32_t Control(int32_t code, int32_t value = 0) { return m.ControlEntry(&object(), code, value); }

    // The ReportMotionState codes of the frames since the log was last cleared.
    std::vector<int32_t> ReportedCodes() const {
        std::vector<int32_t> codes;
        for (const HostCall& call : host.calls())
            if (call.routine == HostRoutine::ReportMotionState) codes.push_back(call.arguments.at(0));
        return codes;
    }
};

// The angle and unit-vector rule written out again from its definition, so that
// expected values do not come from the code under test. Their sine and cosine are
// movement_math's (math/, tested against a 113-bit reference on its own), the
// functions every build of the movement uses.
inline double ExpectedAngle(int32_t direction) {
    int32_t twice = static_cast<int32_t>(static_cast<uint32_t>(direction) * 2u);
    return static_cast<double>(twice) * 3.14159265359 * 0.03125;
}
