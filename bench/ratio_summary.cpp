/*
 * Gathers CPU times and allocation counts by benchmark name from live reports and from a JSON
 * file, then turns them into ratios checked against targets. Both sources end in Add, which files
 * nanoseconds under the run's name; Time picks one figure per name and PrintTargets divides them.
 * Both sources must therefore be fed before PrintTargets is called. A ratio that lacks a figure
 * prints a dash and does not count as missed.
 */
#include "bench/ratio_summary.h"

#include <stdio.h>

#include <math.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "bench/benchmark_names.h"
#include "nlohmann/json.hpp"

namespace {

// The own math must be no slower than the C library on the calls a frame makes
// at run time (the peer shares the compile-time direction table).
constexpr double kOwnOverCLibraryTarget = 1.0;
constexpr double kHugeCreditOverTypicalTarget = 1.5;

// Sorts its own copy and needs at least one value, which Time checks. An even count averages the
// middle two: 1, 2, 3, 10 gives 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The adjusted time is in the run's own unit and the multiplier is units per second: 250 us
// becomes 250 / 1e6 * 1e9 = 250,000 ns.
double Nanoseconds(const benchmark::BenchmarkReporter::Run& run) {
    return run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
}

// Nanoseconds in one of the time units Google Benchmark writes; 0 if unknown.
double NanosecondsPer(const std::string& unit) {
    static const std::map<std::string, double> kUnits = {{"ns", 1}, {"us", 1e3}, {"ms", 1e6}, {"s", 1e9}};
    auto found = kUnits.find(unit);
    return found == kUnits.end() ? 0 : found->second;
}

// Google Benchmark writes NaN and Infinity bare (a counter's cv over five zeros is
// 0/0), which JSON has no words for: they are read as null.
nlohmann::json ParseBenchmarkJson(std::istream& in) {
    std::stringstream text;
    text << in.rdbuf();
    // The colon and its spacing are captured and put back as $1, so `"cv": -NaN` becomes `"cv":
    // null`.
    static const std::regex kBareNumber(R"((:\s*)-?(NaN|Infinity))");
    // With exceptions off, malformed text comes back as a discarded value, which ReadResults tests
    // for.
    return nlohmann::json::parse(std::regex_replace(text.str(), kBareNumber, "$1null"), nullptr, false);
}

// A number of one run; NaN if it is missing or not a number.
double NumberOf(const nlohmann::json& run, const char* key) {
    auto found = run.find(key);
    return found != run.end() && found->is_number() ? found->get<double>() : NAN;
}

}  // namespace

void RatioSummary::Add(const std::string& name, const std::string& aggregate, double nanoseconds,
                       const double* allocations) {
    // These two describe spread, not a time or a count. The mean goes on, but only its allocations
    // are used.
    if (aggregate == "stddev" || aggregate == "cv") return;
    Figures& f = figures_[name];
    if (aggregate == "median") f.median = nanoseconds;
    if (aggregate.empty()) f.cpuTimes.push_back(nanoseconds);
    if (allocations != nullptr) {
        f.allocations = std::max(f.allocations, *allocations);
        f.allocationsCounted = true;
    }
}

void RatioSummary::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        const bool aggregate = run.run_type == Run::RT_Aggregate;
        auto allocations = run.counters.find(kAllocationsPerFrame);
        // The bare function name has no aggregate suffix, so repetitions and their median meet
        // under one key.
        Add(run.run_name.function_name, aggregate ? run.aggregate_name : "", Nanoseconds(run),
            allocations == run.counters.end() ? nullptr : &allocations->second.value);
    }
    // The base class still prints the usual console table.
    ConsoleReporter::ReportRuns(runs);
}

bool RatioSummary::ReadResults(const char* jsonFile) {
    std::ifstream in(jsonFile);
    if (!in) {
        fprintf(stderr, "%s: cannot be read\n", jsonFile);
        return false;
    }
    // Google Benchmark leaves the file empty when the filter matched none of its runs.
    if (in.peek() == std::ifstream::traits_type::eof()) return true;
    const nlohmann::json results = ParseBenchmarkJson(in);
    if (results.is_discarded() || !results.contains("benchmarks")) {
        fprintf(stderr, "%s: not Google Benchmark's JSON output\n", jsonFile);
        return false;
    }
    for (const nlohmann::json& run : results["benchmarks"]) {
        const bool aggregate = run.value("run_type", "") == "aggregate";
        // An unknown unit makes the time 0, which PrintTargets treats as not measured.
        const double nanoseconds = NumberOf(run, "cpu_time") * NanosecondsPer(run.value("time_unit", ""));
        const double allocations = NumberOf(run, kAllocationsPerFrame);
        Add(run.value("run_name", ""), aggregate ? run.value("aggregate_name", "") : "", nanoseconds,
            isnan(allocations) ? nullptr : &allocations);
    }
    return true;
}

// Prefers the reported median and otherwise works one out from the repetitions. The -1 for no
// figures fails the callers' > 0 tests.
double RatioSummary::Time(const char* name) const {
    auto found = figures_.find(name);
    if (found == figures_.end()) return -1;
    if (found->second.median >= 0) return found->second.median;
    return found->second.cpuTimes.empty() ? -1 : Median(found->second.cpuTimes);
}

bool RatioSummary::PrintTargets() const {
    bool met = true;
    // An unmeasured row returns before it touches `met`, so a filtered run can still pass. A
    // target opening with a bracket is information only: it gets no verdict, and its callers pass
    // ok as true.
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
    // Divided before the check for missing figures; a meaningless quotient is never printed,
    // because `measured` is then false.
    double overPeer = typical / peer;
    line("typical frame: own math / C library", overPeer, "<= 1.0", overPeer <= kOwnOverCLibraryTarget,
         typical > 0 && peer > 0);
    double overTypical = huge / typical;
    line("huge-credit frame / typical frame", overTypical, "<= 1.5", overTypical <= kHugeCreditOverTypicalTarget,
         huge > 0 && typical > 0);
    line("typical frame / libm floor", typical / floor, "(info)", true, typical > 0 && floor > 0);
    line("C library frame / libm floor", peer / floor, "(info)", true, peer > 0 && floor > 0);
    const double chained = Time(kLibmChainedFloor);
    line("C library frame / chained libm floor", peer / chained, "(info)", true, peer > 0 && chained > 0);
    const double noInput = Time(kNoInputFrame);
    line("no-input frame / typical frame", noInput / typical, "(info)", true, noInput > 0 && typical > 0);
    const double halted = Time(kHaltedFrame);
    line("halted frame / typical frame", halted / typical, "(info)", true, halted > 0 && typical > 0);
    const double many = Time(kManyObjects);
    // One iteration steps all 10,000 objects: 1,500,000 ns is 150 ns each, or 1.5 against a
    // typical frame of 100 ns.
    line("10,000 objects, per object / typical", many / 10000 / typical, "(info)", true, many > 0 && typical > 0);

    // Takes the worst count over every benchmark that reported one, the peer's included, so a
    // single allocating benchmark misses the target.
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
