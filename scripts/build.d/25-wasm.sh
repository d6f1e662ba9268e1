#!/usr/bin/env bash
# torvane.wasm and the playground page (scripts/playground.sh serves them).
set -euo pipefail
cmake --preset wasm >/dev/null
cmake --build --preset wasm
echo "Playground page: build/wasm/site/ (open its index.html, or serve it with scripts/playground.sh)"
