#!/usr/bin/env bash
# Builds the benchmarks in Release (the bench preset) and runs them: first the
# typical frame on the core built on the C library's math (the peer), then every
# benchmark of the core as it ships, which reads the peer's results and ends with
# the frame step's ratios to its targets. Each figure is the median of five
# repetitions. Extra arguments go to Google Benchmark in both programs (e.g.
# --benchmark_filter=typical).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench
bench=build/bench/bench
peer_results=$bench/c_library_results.json
repetitions=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
$bench/torvane_bench_c_library "${repetitions[@]}" --benchmark_out="$peer_results" --benchmark_out_format=json "$@"
$bench/torvane_bench "${repetitions[@]}" --c_library_results="$peer_results" "$@"
