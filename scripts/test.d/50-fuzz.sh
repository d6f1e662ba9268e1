#!/usr/bin/env bash
# The fuzz targets under AddressSanitizer and UndefinedBehaviorSanitizer, each for a
# fixed number of runs with a fixed seed, from the committed seeds (about a minute
# and a half for all four). scripts/fuzz-long.sh runs them for as long as you like.
set -euo pipefail
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
# The committed seeds are what fuzz/make_seeds.py writes from today's layouts and tables.
TORVANE_CONTRACT=build/fuzz/generated/host_contract.py /usr/bin/python3 fuzz/make_seeds.py --check
work="build/fuzz/stage-corpus"
rm -rf "$work"
fuzz/run.sh settings "$work/settings" -runs=550000 -seed=1
fuzz/run.sh state "$work/state" -runs=450000 -seed=1
fuzz/run.sh sequence "$work/sequence" -runs=270000 -seed=1
fuzz/run.sh scenario "$work/scenario" -runs=5000 -seed=1
