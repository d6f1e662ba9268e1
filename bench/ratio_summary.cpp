#include "bench/ratio_summary.h"

#include <stdio.h>

#include <algorithm>

namespace {

constexpr double kOwnOverCLibraryTarget = 0.8;
constexpr double kHugeCreditOverTypicalTarget = 1.5;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Nanoseconds(const benchmark::BenchmarkReporter::Run& run) {
    return run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
}

}  // namespace

void RatioSummary::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        Figures& f = figures_[run.run_name.function_name];
        const bool aggregate = run.run_type == Run::RT_Aggregate;
        if (aggregate && (run.aggregate_name == "stddev" || run.aggregate_name == "cv")) continue;
        if (aggregate && run.aggregate_name == "median") f.median = Nanoseconds(run);
        if (!aggregate) f.cpuTimes.push_back(Nanoseconds(run));
        auto allocations = run.counters.find(kAllocationsPerFrame);
        if (allocations != run.counters.end()) {
            f.allocations = std::max(f.allocations, allocations->second.value);
            f.allocationsCounted = true;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double RatioSummary::Time(const char* name) const {
    auto found = figures_.find(name);
    if (found == figures_.end()) return -1;
    if (found->second.median >= 0) return found->second.median;
    return found->second.cpuTimes.empty() ? -1 : Median(found->second.cpuTimes);
}

bool RatioSummary::PrintTargets() const {
    bool met = true;
    auto line = [&met](const char* what, double value, const char* target, bool ok, bool measured) {
        if (!measured) {
            printf("  %-40s %8s   %-10s\n", what, "-", target);
            return;
        }
        const bool information = target[0] == '(';
        printf("  %-40s %8.3f   %-10s %s\n", what, value, target, information ? "" : ok ? "met" : "MISSED");
        met = met && ok;
    };
    const double typical = Time(kTypicalFrame);
    const double peer = Time(kTypicalFrameCLibrary);
    const double floor = Time(kLibmFloor);
    const double huge = Time(kHugeCreditFrame);
    printf("\nFrame step against its targets (median CPU time, this run):\n");
    double overPeer = typical / peer;
    line("typical frame: own math / C library", overPeer, "<= 0.8", overPeer <= kOwnOverCLibraryTarget,
         typical > 0 && peer > 0);
    double overTypical = huge / typical;
    line("huge-credit frame / typical frame", overTypical, "<= 1.5", overTypical <= kHugeCreditOverTypicalTarget,
         huge > 0 && typical > 0);
    line("typical frame / six-call libm floor", typical / floor, "(info)", true, typical > 0 && floor > 0);
    line("C library frame / six-call libm floor", peer / floor, "(info)", true, peer > 0 && floor > 0);
    const double chained = Time(kLibmChainedFloor);
    line("C library frame / chained libm floor", peer / chained, "(info)", true, peer > 0 && chained > 0);
    const double noInput = Time(kNoInputFrame);
    line("no-input frame / typical frame", noInput / typical, "(info)", true, noInput > 0 && typical > 0);
    const double halted = Time(kHaltedFrame);
    line("halted frame / typical frame", halted / typical, "(info)", true, halted > 0 && typical > 0);
    const double many = Time(kManyObjects);
    line("10,000 objects, per object / typical", many / 10000 / typical, "(info)", true, many > 0 && typical > 0);

    double allocations = 0;
    bool counted = false;
    for (const auto& [name, f] : figures_) {
        if (!f.allocationsCounted) continue;
        allocations = std::max(allocations, f.allocations);
        counted = true;
    }
    line("heap allocations per frame (most seen)", allocations, "0", allocations == 0, counted);
    return met;
}
