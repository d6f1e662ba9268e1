// The frame step's cost: single frames of each kind, many objects in turn, and the
// floor of the C library's math calls a typical frame on the C library makes. The
// same typical frame on the C library's math (the peer) is measured by
// torvane_bench_c_library (c_library_frame_bench.cpp); scripts/bench.sh runs it
// first and hands its results to this program, which ends with the ratios.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "bench/allocation_counter.h"
#include "bench/benchmark_names.h"
#include "bench/frame_scenarios.h"
#include "bench/libm_floor.h"
#include "bench/math_bench.h"
#include "bench/ratio_summary.h"
#include "benchmark/benchmark.h"

using torvane::HostObject;
using torvane::MovementInstanceBase;
using torvane::MovementSettings;

namespace {

constexpr int kManyObjectCount = 10000;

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

// The C library calls a typical frame on the C library makes, on the same
// arguments, frame after frame, with nothing else: sqrt, acos, and the rebuild's
// sin and cos of one angle, which the compiler joins into one sincos there. Each
// result is kept so that no call can be dropped.
void LibmFloor(benchmark::State& state) {
    const std::vector<FrameMathArguments> arguments = CaptureTypicalFrameArguments();
    size_t frame = 0;
    double sine;
    double cosine;
    for (auto _ : state) {
        const FrameMathArguments& a = arguments[frame];
        benchmark::DoNotOptimize(sqrt(a.sumOfSquares));
        benchmark::DoNotOptimize(acos(a.cosine));
        sincos(a.polarAngle, &sine, &cosine);
        benchmark::DoNotOptimize(sine);
        benchmark::DoNotOptimize(cosine);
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

// The same calls, each made to wait for the results the frame's arithmetic makes
// it wait for: sqrt for the last frame's velocity, acos for sqrt, sincos for acos.
// A frame cannot run its math faster than this chain; the plain floor lets the
// processor overlap calls.
void LibmChainedFloor(benchmark::State& state) {
    const std::vector<FrameMathArguments> arguments = CaptureTypicalFrameArguments();
    size_t frame = 0;
    double velocity = 0;
    double sine;
    double cosine;
    for (auto _ : state) {
        const FrameMathArguments& a = arguments[frame];
        const double speed = sqrt(After(a.sumOfSquares, velocity));
        const double angle = acos(After(a.cosine, speed));
        sincos(After(a.polarAngle, angle), &sine, &cosine);
        velocity = After(cosine, sine);
        benchmark::DoNotOptimize(velocity);
        if (++frame == arguments.size()) frame = 0;
    }
}

void RegisterBenchmarks() {
    benchmark::RegisterBenchmark(kTypicalFrame, StepOneObject, FrameKind::Typical);
    benchmark::RegisterBenchmark(kLibmFloor, LibmFloor);
    benchmark::RegisterBenchmark(kLibmChainedFloor, LibmChainedFloor);
    benchmark::RegisterBenchmark(kHugeCreditFrame, StepOneObject, FrameKind::HugeCredit);
    benchmark::RegisterBenchmark(kNoInputFrame, StepOneObject, FrameKind::NoInput);
    benchmark::RegisterBenchmark(kHaltedFrame, StepOneObject, FrameKind::Halted);
    benchmark::RegisterBenchmark(kManyObjects, StepManyObjects)->Unit(benchmark::kMicrosecond);
}

constexpr const char* kCLibraryResultsFlag = "--c_library_results=";

// Takes --c_library_results=FILE (the peer's results as Google Benchmark's JSON)
// out of the arguments, before Google Benchmark sees them; null if not given.
const char* TakeCLibraryResults(int* argc, char** argv) {
    const char* file = nullptr;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        if (strncmp(argv[i], kCLibraryResultsFlag, strlen(kCLibraryResultsFlag)) == 0)
            file = argv[i] + strlen(kCLibraryResultsFlag);
        else
            argv[kept++] = argv[i];
    }
    *argc = kept;
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    const char* cLibraryResults = TakeCLibraryResults(&argc, argv);
    RegisterBenchmarks();
    RegisterMathBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioSummary summary;
    if (cLibraryResults != nullptr && !summary.ReadResults(cLibraryResults)) return 1;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    // A missed target shows as MISSED in the summary; the run itself succeeded.
    summary.PrintTargets();
    return 0;
}
