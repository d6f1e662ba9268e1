// The frame step's cost: single frames of each kind, the typical frame again on the
// C library's math (the peer), many objects in turn, and the floor of the C
// library's math calls a typical frame would make. Ends with the ratios.
#include <math.h>
#include <stdio.h>

#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/frame_scenarios.h"
#include "bench/libm_floor.h"
#include "bench/ratio_summary.h"
#include "benchmark/benchmark.h"

namespace {

constexpr int kManyObjectCount = 10000;

// Heap allocations per iteration of the timed loop just run.
void CountAllocations(benchmark::State& state, uint64_t before) {
    state.counters[kAllocationsPerFrame] =
        static_cast<double>(HeapAllocationCount() - before) / static_cast<double>(state.iterations());
}

void StepOneObject(benchmark::State& state, FrameKind kind, FrameMath math) {
    FrameScenario scenario(kind, math);
    const uint64_t allocations = HeapAllocationCount();
    for (auto _ : state) scenario.Step();
    CountAllocations(state, allocations);
}

// 10,000 objects of the typical kind, each stepped once per iteration, as the host
// steps every object every frame; they start at different places and headings.
void StepManyObjects(benchmark::State& state) {
    StandInHost host;
    SetUpTypicalHost(host);
    MovementSettings settings = TypicalSettings();
    std::vector<MovementInstanceBase*> instances;
    std::vector<HostObject*> objects;
    for (int i = 0; i < kManyObjectCount; ++i) {
        HostObject& object = i == 0 ? host.object() : host.AddObject();
        object.x = i % 640;
        object.y = i / 640 * 16;
        settings.initialDirections = 1u << (i % 32);
        settings.initialSpeed = i % 40;
        MovementInstanceBase* instance = settings.CreateInstance();
        instance->Initialise(&settings, &object);
        instances.push_back(instance);
        objects.push_back(&object);
    }
    const uint64_t allocations = HeapAllocationCount();
    for (auto _ : state)
        for (int i = 0; i < kManyObjectCount; ++i) instances[i]->StepFrame(objects[i]);
    state.counters[kAllocationsPerFrame] = static_cast<double>(HeapAllocationCount() - allocations) /
                                           static_cast<double>(state.iterations() * kManyObjectCount);
    state.SetItemsProcessed(state.iterations() * kManyObjectCount);
    for (MovementInstanceBase* instance : instances) instance->Destroy();
}

// The six C library calls a typical frame on the C library makes, on the same
// arguments, frame after frame, with nothing else; each result is kept so that no
// call can be dropped.
void LibmFloor(benchmark::State& state) {
    const std::vector<FrameMathArguments> arguments = CaptureTypicalFrameArguments();
    size_t frame = 0;
    for (auto _ : state) {
        const FrameMathArguments& a = arguments[frame];
        benchmark::DoNotOptimize(cos(a.heading));
        benchmark::DoNotOptimize(sin(a.heading));
        benchmark::DoNotOptimize(sqrt(a.sumOfSquares));
        benchmark::DoNotOptimize(acos(a.cosine));
        benchmark::DoNotOptimize(cos(a.polarAngle));
        benchmark::DoNotOptimize(sin(a.polarAngle));
        if (++frame == arguments.size()) frame = 0;
    }
}

// Makes `value` wait for `previous` at the cost of two bitwise operations, without
// changing it: a zero that depends on `previous`, or-ed in.
double After(double value, double previous) {
    double zero = 0.0;
    asm("andpd %1, %0" : "+x"(zero) : "x"(previous));
    asm("orpd %1, %0" : "+x"(value) : "x"(zero));
    return value;
}

// The same six calls, each made to wait for the results the frame's arithmetic
// makes it wait for: sqrt for the thrust's cos and sin (and the last frame's
// velocity), acos for sqrt, the last cos and sin for acos. A frame cannot run its
// math faster than this chain; the plain floor lets the processor overlap calls.
void LibmChainedFloor(benchmark::State& state) {
    const std::vector<FrameMathArguments> arguments = CaptureTypicalFrameArguments();
    size_t frame = 0;
    double velocity = 0;
    for (auto _ : state) {
        const FrameMathArguments& a = arguments[frame];
        const double thrustX = cos(a.heading);
        const double thrustY = sin(a.heading);
        const double speed = sqrt(After(After(After(a.sumOfSquares, thrustX), thrustY), velocity));
        const double angle = acos(After(a.cosine, speed));
        const double vx = cos(After(a.polarAngle, angle));
        const double vy = sin(After(a.polarAngle, angle));
        velocity = After(vx, vy);
        benchmark::DoNotOptimize(velocity);
        if (++frame == arguments.size()) frame = 0;
    }
}

void RegisterBenchmarks() {
    benchmark::RegisterBenchmark(kTypicalFrame, StepOneObject, FrameKind::Typical, FrameMath::Own);
    benchmark::RegisterBenchmark(kTypicalFrameCLibrary, StepOneObject, FrameKind::Typical, FrameMath::CLibrary);
    benchmark::RegisterBenchmark(kLibmFloor, LibmFloor);
    benchmark::RegisterBenchmark(kLibmChainedFloor, LibmChainedFloor);
    benchmark::RegisterBenchmark(kHugeCreditFrame, StepOneObject, FrameKind::HugeCredit, FrameMath::Own);
    benchmark::RegisterBenchmark(kNoInputFrame, StepOneObject, FrameKind::NoInput, FrameMath::Own);
    benchmark::RegisterBenchmark(kHaltedFrame, StepOneObject, FrameKind::Halted, FrameMath::Own);
    benchmark::RegisterBenchmark(kManyObjects, StepManyObjects)->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    // A missed target shows as MISSED in the summary; the run itself succeeded.
    summary.PrintTargets();
    return 0;
}
