#!/usr/bin/env bash
# Runs the demo scenario with the simulator from the native Release build and
# writes its trace and plot to build/demo/.
set -euo pipefail
scenario=examples/turning-circle.json
out=build/demo
mkdir -p "$out"
build/native-release/sim/torvane sim "$scenario" --trace "$out/trace.csv" --plot "$out/plot.svg"
build/native-release/sim/torvane sim "$scenario"
echo "demo: $scenario -> $out/trace.csv (one row per frame) and $out/plot.svg (open it in a browser)"
