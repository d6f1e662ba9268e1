/*
 * Builds a one-object scene for a chosen frame kind and counts heap allocations while the
 * benchmark steps it. The constructor wires the host, initialises the instance and applies the
 * kind's change, and the state left then is what Restart copies back.
 */
#include "bench/frame_scenarios.h"

#include "bench/allocation_counter.h"
#include "bench/benchmark_names.h"

using torvane::MovementSettings;

MovementSettings TypicalSettings() {
    MovementSettings settings;
    settings.thrustPower = 20;
    settings.rotationSpeed = 10;
    settings.deceleration = 5;
    settings.gravityStrength = 20;
    settings.player = 0;
    settings.thrusterButton = 0;  // up
    return settings;
}

// Player 0 holds up (the thruster) and left; time scaling is on.
void SetUpTypicalHost(StandInHost& host) {
    host.SetCallLogging(false);
    host.SetInput(0, kInputUp | kInputLeft);
    host.SetTimeScaling(true, 1.0);
}

FrameScenario::FrameScenario(FrameKind kind) : settings_(TypicalSettings()) {
    SetUpTypicalHost(host_);
    object_ = &host_.object();
    object_->x = 320;
    object_->y = 240;
    instance_ = &movement_;
    benchmark::DoNotOptimize(instance_);  // no devirtualising: the host calls through the table
    instance_->Initialise(&settings_, object_);
    if (kind == FrameKind::NoInput) host_.ClearInputs();
    if (kind == FrameKind::Halted) instance_->Halt(object_, 0);
    if (kind == FrameKind::HugeCredit) movement_.rotationSpeed = 0x7FFFFFFF;
    // Saved after the kind's changes, so a restart keeps the halt or the huge rotation speed.
    // Cleared inputs need no saving: they live in the host, which Restart leaves alone.
    startInstance_ = movement_;
    startObject_ = *object_;
}

void FrameScenario::Restart() {
    // Copied in place, so instance_ and object_ stay valid.
    movement_ = startInstance_;
    *object_ = startObject_;
    frame_ = 0;
}

void StepOneObject(benchmark::State& state, FrameKind kind) {
    FrameScenario scenario(kind);
    // Read after the scenario is built, so its setup allocations stay out of the count.
    const uint64_t before = HeapAllocationCount();
    for (auto _ : state) scenario.Step();
    state.counters[kAllocationsPerFrame] =
        static_cast<double>(HeapAllocationCount() - before) / static_cast<double>(state.iterations());
}
