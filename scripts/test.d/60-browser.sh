#!/usr/bin/env bash
# The playground in a real browser: Debian's chromium, driven by playwright-core
# under node's test runner. Every scenario of examples/ and emu/scenarios/ is
# lowered and replayed by the native simulator (the native-release build, the
# same one the emulated stage compares against), then executed in the page on
# torvane.wasm and compared; and every determinism run must give its pinned state
# hash in the page.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
web/install-deps.sh

cmake --preset wasm >/dev/null
cmake --build --preset wasm
cmake --preset native-release >/dev/null
cmake --build --preset native-release --target torvane
torvane=build/native-release/sim/torvane

replays="$PWD/build/wasm/browser-test/replay"
rm -rf "$replays"
mkdir -p "$replays"
shopt -s nullglob
scenarios=(examples/*.json emu/scenarios/*.json)
for scenario in "${scenarios[@]}"; do
    # The schemas, settings and goals files beside the examples are no scenarios (formats/example_files.py).
    [[ $scenario == *.schema.json || $scenario == *.settings.json || $scenario == *.goals.json ]] && continue
    name="$(basename "$(dirname "$scenario")")-$(basename "$scenario" .json)"
    "$torvane" script "$scenario" -o "$replays/$name.script.json"
    "$torvane" replay "$replays/$name.script.json" -o "$replays/$name.result.json"
done
# With no scenario there is nothing to compare: the replay tests report themselves skipped.
((${#scenarios[@]})) && export TORVANE_REPLAY_DIR="$replays"

# The determinism runs (every scenario and the random flight) for the pinned state hashes.
runs="$PWD/build/wasm/browser-test/determinism"
rm -rf "$runs"
TORVANE_CONTRACT=build/wasm/generated/host_contract.py \
    /usr/bin/python3 tests/determinism/state_hashes.py scripts "$runs" --torvane "$torvane"
export TORVANE_DETERMINISM_DIR="$runs"

cd web
node --test tests/*.test.mjs
