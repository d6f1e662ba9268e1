#!/usr/bin/env bash
# Builds Torvane.mvx and checks the artifact: PE headers, exports, imports,
# resources, virtual table slots and the 32-bit record offsets.
set -euo pipefail
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows
