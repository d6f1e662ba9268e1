#!/usr/bin/env bash
# Regenerates docs/demo.svg, the demo plot shown in the README, from the demo
# scenario with a fresh native Release build of the simulator.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh
cmake --preset native-release >/dev/null
cmake --build --preset native-release --target torvane
build/native-release/sim/torvane sim examples/turning-circle.json --plot docs/demo.svg
echo "wrote docs/demo.svg"
