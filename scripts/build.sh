#!/usr/bin/env bash
# Builds everything (every step in scripts/build.d, in name order) and runs the demo.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh build
for step in scripts/build.d/*.sh; do
    bash "$step"
done
