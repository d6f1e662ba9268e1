// The names of the frame benchmarks, shared by the two benchmark programs that
// measure them and the summary that reads them.
#pragma once

inline constexpr const char* kTypicalFrame = "StepFrame/typical";
inline constexpr const char* kTypicalFrameCLibrary = "StepFrame/typical_c_library";  // torvane_bench_c_library
inline constexpr const char* kNoInputFrame = "StepFrame/no_input";
inline constexpr const char* kHaltedFrame = "StepFrame/halted";
inline constexpr const char* kHugeCreditFrame = "StepFrame/huge_credit";
inline constexpr const char* kManyObjects = "StepFrame/10000_objects";
inline constexpr const char* kLibmFloor = "LibmFloor/typical_frame";
inline constexpr const char* kLibmChainedFloor = "LibmFloor/typical_frame_chained";
// The counter each frame benchmark reports its heap allocations per frame in.
inline constexpr const char* kAllocationsPerFrame = "allocs_per_frame";
