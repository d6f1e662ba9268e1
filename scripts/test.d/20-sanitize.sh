#!/usr/bin/env bash
# The same native tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize
