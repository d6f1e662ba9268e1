#!/usr/bin/env bash
# The playground in a real browser: Debian's chromium, driven by playwright-core
# under node's test runner. Every scenario of examples/ and emu/scenarios/ is
# lowered and replayed by the native simulator (the native-release build, the
# same one the emulated stage compares against), then executed in the page on
# torvane.wasm and compared.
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
    name="$(basename "$(dirname "$scenario")")-$(basename "$scenario" .json)"
    "$torvane" script "$scenario" -o "$replays/$name.script.json"
    "$torvane" replay "$replays/$name.script.json" -o "$replays/$name.result.json"
done
# With no scenario there is nothing to compare: the replay tests report themselves skipped.
((${#scenarios[@]})) && export TORVANE_REPLAY_DIR="$replays"

cd web
node --test tests/*.test.mjs
