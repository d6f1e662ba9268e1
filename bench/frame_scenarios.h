// The frames the benchmarks step: one object on a stand-in host, set up so that a
// frame takes a chosen road through the frame step. Every kScenarioFrames frames
// the run goes back to its starting state, so that a long run keeps stepping the
// same frames (and the floor can replay the very same math calls).
//
// Built into both benchmark programs: torvane_bench steps the core as it ships,
// torvane_bench_c_library the same core built on the C library's math.
#pragma once
#include <stdint.h>

#include "benchmark/benchmark.h"
#include "core/motion/movement_instance.h"
#include "core/settings/movement_settings.h"
#include "tools/standin/stand_in_host.h"

constexpr int kScenarioFrames = 1024;

enum class FrameKind {
    Typical,     // turning, thrust, gravity, deceleration and time scaling all at work
    NoInput,     // only gravity and deceleration
    Halted,      // frozen: the cap, the two host calls and the write-back only
    HugeCredit,  // typical, but a rotation speed of 0x7FFFFFFF: millions of paid passes a frame
};

class FrameScenario {
public:
    explicit FrameScenario(FrameKind kind);
    FrameScenario(const FrameScenario&) = delete;
    FrameScenario& operator=(const FrameScenario&) = delete;

    // One frame as the host makes it, through the instance's interface.
    void Step() {
        instance_->StepFrame(object_);
        if (++frame_ == kScenarioFrames) Restart();
    }
    void Restart();

    torvane::MovementInstance& instance() { return movement_; }
    torvane::HostObject& object() { return *object_; }
    const torvane::HostRunContext& context() { return host_.context(); }

private:
    StandInHost host_;
    torvane::MovementSettings settings_;
    torvane::MovementInstance movement_;
    torvane::MovementInstanceBase* instance_;  // movement_, reached as the host reaches it
    torvane::HostObject* object_;
    torvane::MovementInstance startInstance_;
    torvane::HostObject startObject_;
    int frame_ = 0;
};

// The typical frame's settings and host, for any number of objects.
void SetUpTypicalHost(StandInHost& host);
torvane::MovementSettings TypicalSettings();

// Steps one object through frames of a kind, counting heap allocations per frame.
void StepOneObject(benchmark::State& state, FrameKind kind);
