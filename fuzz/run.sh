#!/usr/bin/env bash
# Runs one fuzz target (settings, state, sequence or scenario) of the fuzz preset's build:
#   fuzz/run.sh TARGET WORK_CORPUS [libFuzzer options...]
# It starts from the committed seeds in fuzz/corpus/TARGET plus WORK_CORPUS, and
# writes the inputs it finds to WORK_CORPUS only, so the committed seeds never
# change by themselves. An input that breaks an invariant, trips a sanitizer or
# runs past the timeout is saved under build/fuzz/artifacts/ and fails the run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
target="$1"
work="$2"
shift 2
mkdir -p "$work" build/fuzz/artifacts
seeds=("fuzz/corpus/$target")
# Scenarios start from the example scenarios as they are, besides the seeds.
[[ "$target" == scenario ]] && seeds+=(examples emu/scenarios)
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
build/fuzz/fuzz/torvane_fuzz_"$target" "$work" "${seeds[@]}" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/artifacts/$target-" "$@" >"$log" 2>&1 || status=$?
if ((status != 0)); then
    tail -n 60 "$log"
    echo "fuzz $target: FAILED (input saved under build/fuzz/artifacts/)"
    # libFuzzer's own finding exits 77, which the test suite reads as a stage
    # that could not run: a finding is a failure.
    exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
echo "fuzz $target: $runs executions ($rate per second), $coverage, no finding"
