// The movement's own sin, cos, sincos and acos beside the C library's, registered
// after the frame benchmarks, so that the typical frame runs first, right after
// the peer's program (scripts/bench.sh).
#pragma once

void RegisterMathBenchmarks();
