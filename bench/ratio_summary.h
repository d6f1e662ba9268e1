// Collects the benchmark results as they are reported and, at the end of the run,
// prints the figures the frame step is held to, as ratios taken within one run.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

// Benchmark names the summary reads.
inline constexpr const char* kTypicalFrame = "StepFrame/typical";
inline constexpr const char* kTypicalFrameCLibrary = "StepFrame/typical_c_library";
inline constexpr const char* kNoInputFrame = "StepFrame/no_input";
inline constexpr const char* kHaltedFrame = "StepFrame/halted";
inline constexpr const char* kHugeCreditFrame = "StepFrame/huge_credit";
inline constexpr const char* kManyObjects = "StepFrame/10000_objects";
inline constexpr const char* kLibmFloor = "LibmFloor/typical_frame";
inline constexpr const char* kLibmChainedFloor = "LibmFloor/typical_frame_chained";
// The counter each frame benchmark reports its heap allocations per frame in.
inline constexpr const char* kAllocationsPerFrame = "allocs_per_frame";

class RatioSummary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints the ratios; returns false when a target was missed.
    bool PrintTargets() const;

private:
    struct Figures {
        std::vector<double> cpuTimes;  // ns per iteration, one per repetition
        double median = -1;            // the median aggregate, when repetitions ran
        double allocations = 0;        // the most per frame seen in any repetition
        bool allocationsCounted = false;
    };
    double Time(const char* name) const;
    std::map<std::string, Figures> figures_;
};
