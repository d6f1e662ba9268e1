// The frames the benchmarks step: one object on a stand-in host, set up so that a
// frame takes a chosen road through the frame step. Every kScenarioFrames frames
// the run goes back to its starting state, so that a long run keeps stepping the
// same frames (and the floor can replay the very same math calls).
#pragma once
#include <stdint.h>

#include "core/motion/movement_instance.h"
#include "core/settings/movement_settings.h"
#include "tools/standin/stand_in_host.h"

constexpr int kScenarioFrames = 1024;

// Whose sine, cosine and arc cosine the frame runs on: the movement's own, or the
// C library's (the same motion code compiled again: bench/c_library_motion.h).
enum class FrameMath { Own, CLibrary };

enum class FrameKind {
    Typical,     // turning, thrust, gravity, deceleration and time scaling all at work
    NoInput,     // only gravity and deceleration
    Halted,      // frozen: the cap, the two host calls and the write-back only
    HugeCredit,  // typical, but a rotation speed of 0x7FFFFFFF: millions of paid passes a frame
};

class FrameScenario {
public:
    explicit FrameScenario(FrameKind kind, FrameMath math = FrameMath::Own);
    ~FrameScenario();
    FrameScenario(const FrameScenario&) = delete;
    FrameScenario& operator=(const FrameScenario&) = delete;

    // One frame as the host makes it, through the instance's interface.
    void Step() {
        instance_->StepFrame(object_);
        if (++frame_ == kScenarioFrames) Restart();
    }
    void Restart();

    // The instance of the movement's own math (the peer's is not reachable by type).
    MovementInstance& instance() { return movement_; }
    HostObject& object() { return *object_; }
    const HostRunContext& context() { return host_.context(); }

private:
    StandInHost host_;
    MovementSettings settings_;
    MovementInstance movement_;
    MovementInstanceBase* peer_ = nullptr;  // the C library's instance, when asked for
    MovementInstanceBase* instance_;        // the one stepped, reached as the host reaches it
    HostObject* object_;
    MovementInstance startInstance_;
    HostObject startObject_;
    int frame_ = 0;
};

// The typical frame's settings and host, for any number of objects.
void SetUpTypicalHost(StandInHost& host);
MovementSettings TypicalSettings();
