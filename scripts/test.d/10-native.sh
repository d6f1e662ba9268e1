#!/usr/bin/env bash
# The native unit tests, Debug build.
set -euo pipefail
cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native
