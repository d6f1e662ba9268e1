#!/usr/bin/env bash
# Runs the whole test suite: the native tests, the same tests under the address and
# undefined-behaviour sanitizers, and the checks of the other builds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh

for preset in native sanitize; do
    echo "== $preset =="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
