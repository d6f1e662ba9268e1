#!/usr/bin/env bash
# Builds the benchmarks in Release (the bench preset) and runs them: each figure is
# the median of five repetitions, and the run ends with the frame step's ratios to
# its targets. Extra arguments go to Google Benchmark (e.g. --benchmark_filter=typical).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench
build/bench/bench/torvane_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
