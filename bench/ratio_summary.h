// Collects the benchmark results as they are reported (and the peer's, read from
// the file its own program wrote) and, at the end of the run, prints the figures
// the frame step is held to, as ratios taken within one run of scripts/bench.sh.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

class RatioSummary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Adds the runs of another benchmark program from its JSON output
    // (--benchmark_out_format=json); false, with a message, if it cannot be read.
    bool ReadResults(const char* jsonFile);
    // Prints the ratios; returns false when a target was missed.
    bool PrintTargets() const;

private:
    struct Figures {
        std::vector<double> cpuTimes;  // ns per iteration, one per repetition
        double median = -1;            // the median aggregate, when repetitions ran
        double allocations = 0;        // the most per frame seen in any repetition
        bool allocationsCounted = false;
    };
    // One run: `aggregate` is empty for a repetition, else "median", "mean", ...
    void Add(const std::string& name, const std::string& aggregate, double nanoseconds,
             const double* allocations);
    double Time(const char* name) const;
    std::map<std::string, Figures> figures_;
};
