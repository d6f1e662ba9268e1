#!/usr/bin/env bash
# A long fuzzing run: every target in turn for SECONDS each (default 600), keeping
# what it finds in build/fuzz/corpus-long/ so that the next run goes on from there.
#   scripts/fuzz-long.sh [SECONDS] [more libFuzzer options...]
# To keep a find as a seed, minimise the work corpus into the committed one:
#   build/fuzz/fuzz/torvane_fuzz_TARGET -merge=1 fuzz/corpus/TARGET build/fuzz/corpus-long/TARGET
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-600}"
shift || true
scripts/deps.sh build test
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for target in settings state sequence scenario; do
    fuzz/run.sh "$target" "build/fuzz/corpus-long/$target" -max_total_time="$seconds" "$@"
done
