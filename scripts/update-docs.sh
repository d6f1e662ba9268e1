#!/usr/bin/env bash
# Regenerates the pictures and the printed figures that README.md and
# docs/authors.md show (scripts/update_docs.py finds them by their markers) with
# a fresh native Release build of the simulator, and the JSON Schemas beside the
# examples from the build's. The test suite checks they are current.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh
cmake --preset native-release >/dev/null
cmake --build --preset native-release --target torvane
/usr/bin/python3 scripts/update_docs.py --torvane build/native-release/sim/torvane \
    --schemas build/native-release/generated/formats "$@"
