#!/usr/bin/env bash
# The native Release build: core, stand-in host and tools.
set -euo pipefail
cmake --preset native-release >/dev/null
cmake --build --preset native-release
