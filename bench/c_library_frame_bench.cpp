// The peer: the typical frame on the very same core built a second time, on the C
// library's sine, cosine, arc cosine and modf (torvane_core_c_library, with
// bench/c_library_math/ ahead on its include path). scripts/bench.sh runs this
// program first and hands its JSON results to torvane_bench for the ratios.
#include "bench/benchmark_names.h"
#include "bench/frame_scenarios.h"
#include "benchmark/benchmark.h"
#include "core/motion/motion_math.h"

// Every file of this program and of its core must see the substitute header, or
// two builds of the same inline functions would meet in one program.
static_assert(torvane::kMotionMathIsCLibrary, "bench/c_library_math/ must come first on the include path");

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark(kTypicalFrameCLibrary, StepOneObject, FrameKind::Typical);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
