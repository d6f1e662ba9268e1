#!/usr/bin/env bash
# Torvane.mvx, the 32-bit Windows DLL, cross-built with clang and lld.
set -euo pipefail
cmake --preset windows >/dev/null
cmake --build --preset windows
echo "Torvane.mvx: $(pwd)/build/windows/Torvane.mvx"
