// The movement's own sin, cos, sincos and acos beside the C library's (glibc
// natively), in ns per call, on the arguments the movement passes: the rebuild
// angle in [0, 6.283185307], int32 direction angles up to about 4.2e8, and
// cosines in [-1, 1]. "throughput" makes independent calls; "latency" makes each
// call wait for the one before, as the frame's arithmetic does. And a typical
// frame's math calls made with the own functions, beside LibmFloor/typical_frame.
#include <math.h>
#include <stdint.h>

#include <vector>

#include "bench/libm_floor.h"
#include "bench/math_bench.h"
#include "benchmark/benchmark.h"
#include "core/motion/direction.h"
#include "math/movement_math.h"

using torvane::Acos;
using torvane::DirectionAngle;
using torvane::SinCos;

namespace {

constexpr size_t kArgumentCount = 4096;  // a power of two, to cycle with a mask

std::vector<double> Arguments(double (*make)(uint64_t)) {
    std::vector<double> arguments;
    uint64_t state = 12345;
    for (size_t i = 0; i < kArgumentCount; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        arguments.push_back(make(state >> 11));
    }
    return arguments;
}

double Unit(uint64_t r) { return static_cast<double>(r) * 0x1p-53; }
double RebuildAngle(uint64_t r) { return Unit(r) * 6.283185307; }
// Any int32 direction, its angle formed as the movement forms it.
double AnyDirectionAngle(uint64_t r) { return DirectionAngle(static_cast<int32_t>(static_cast<uint32_t>(r))); }
double Cosine(uint64_t r) { return Unit(r) * 2 - 1; }

// The functions measured, each as one double in, one double out.
double OwnSin(double x) { return movement_math::Sin(x); }
double OwnCos(double x) { return movement_math::Cos(x); }
double OwnSinCos(double x) {
    const movement_math::SinCosPair p = movement_math::SinCos(x);
    return p.sin + p.cos;
}
double OwnAcos(double x) { return movement_math::Acos(x); }
double LibSin(double x) { return sin(x); }
double LibCos(double x) { return cos(x); }
double LibSinCos(double x) {
    double s;
    double c;
    sincos(x, &s, &c);
    return s + c;
}
double LibAcos(double x) { return acos(x); }

template <double (*Function)(double), double (*Make)(uint64_t)>
void Throughput(benchmark::State& state) {
    const std::vector<double> arguments = Arguments(Make);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Function(arguments[i]));
        i = (i + 1) & (kArgumentCount - 1);
    }
}

template <double (*Function)(double), double (*Make)(uint64_t)>
void Latency(benchmark::State& state) {
    const std::vector<double> arguments = Arguments(Make);
    size_t i = 0;
    double last = 0;
    for (auto _ : state) {
        last = Function(arguments[i] + last * 0.0);  // waits for last; the value is unchanged
        i = (i + 1) & (kArgumentCount - 1);
    }
    benchmark::DoNotOptimize(last);
}

// The typical frame's own math calls on its captured arguments (sqrt, Acos and
// one SinCos), beside LibmFloor/typical_frame's C library calls.
void OwnTypicalFrameCalls(benchmark::State& state) {
    const std::vector<FrameMathArguments> arguments = CaptureTypicalFrameArguments();
    size_t frame = 0;
    for (auto _ : state) {
        const FrameMathArguments& a = arguments[frame];
        benchmark::DoNotOptimize(__builtin_sqrt(a.sumOfSquares));
        benchmark::DoNotOptimize(movement_math::Acos(a.cosine));
        benchmark::DoNotOptimize(movement_math::SinCos(a.polarAngle));
        if (++frame == arguments.size()) frame = 0;
    }
}

}  // namespace

#define TORVANE_MATH_BENCH(kind, name, function, make)                                   \
    benchmark::RegisterBenchmark("Math/" name "/own/" #kind, kind<Own##function, make>); \
    benchmark::RegisterBenchmark("Math/" name "/libc/" #kind, kind<Lib##function, make>)

void RegisterMathBenchmarks() {
    benchmark::RegisterBenchmark("Math/typical_frame_calls/own", OwnTypicalFrameCalls);
    TORVANE_MATH_BENCH(Throughput, "sin/rebuild_angle", Sin, RebuildAngle);
    TORVANE_MATH_BENCH(Throughput, "cos/rebuild_angle", Cos, RebuildAngle);
    TORVANE_MATH_BENCH(Throughput, "sincos/rebuild_angle", SinCos, RebuildAngle);
    TORVANE_MATH_BENCH(Latency, "sincos/rebuild_angle", SinCos, RebuildAngle);
    TORVANE_MATH_BENCH(Throughput, "sin/direction_angle", Sin, AnyDirectionAngle);
    TORVANE_MATH_BENCH(Throughput, "cos/direction_angle", Cos, AnyDirectionAngle);
    TORVANE_MATH_BENCH(Throughput, "sincos/direction_angle", SinCos, AnyDirectionAngle);
    TORVANE_MATH_BENCH(Throughput, "acos/cosine", Acos, Cosine);
    TORVANE_MATH_BENCH(Latency, "acos/cosine", Acos, Cosine);
}
