#!/usr/bin/env bash
# The real Torvane.mvx on an emulated i386 CPU: its entry routine, exports and
# vtable slots called as a 32-bit host calls them, every scenario replayed both
# natively and on the DLL, compared bit for bit, and the determinism runs' state
# hashes against the pinned ones.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --preset native-release >/dev/null
cmake --build --preset native-release --target torvane

started=$(date +%s%N)
/usr/bin/python3 -m unittest discover --start-directory emu/tests --top-level-directory .
echo "emulated suite: $(( ($(date +%s%N) - started) / 1000000 )) ms"

# Every scenario and the 100,000-frame random flight on the DLL: the pinned state hashes.
/usr/bin/python3 tests/determinism/state_hashes.py check build/windows/determinism --emulated \
    --torvane build/native-release/sim/torvane
