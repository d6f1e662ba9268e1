#!/usr/bin/env bash
# The movement on 64-bit Arm: torvane_state_hash cross-built for aarch64 Linux
# (preset aarch64) and run under qemu-aarch64-static; every determinism run (each
# scenario and the 100,000-frame random flight) must give its pinned state hash.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64
cmake --preset native-release >/dev/null
cmake --build --preset native-release --target torvane
/usr/bin/python3 tests/determinism/state_hashes.py check build/aarch64/determinism \
    --torvane build/native-release/sim/torvane \
    --tool build/aarch64/tests/determinism/torvane_state_hash --runner qemu-aarch64-static --name "aarch64 (qemu-user)"
