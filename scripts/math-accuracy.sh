#!/usr/bin/env bash
# The long accuracy sweep of the movement's own sin, cos and acos: SAMPLES random
# arguments per region (default a million) against libquadmath's 113-bit
# functions, plus every hard point, printed as a table of the largest errors in
# ulps; then a spot check of 2000 arguments per region with mpmath, which checks
# the reference too. Fails if any error reaches 1 ulp.
#   scripts/math-accuracy.sh [SAMPLES] [more options of torvane_math_accuracy...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
samples="${1:-1000000}"
shift || true
scripts/deps.sh build math
cmake --preset native-release >/dev/null
cmake --build --preset native-release --target torvane_math_accuracy
build/native-release/math/torvane_math_accuracy --samples "$samples" "$@"
echo
echo "Spot check with mpmath:"
build/native-release/math/torvane_math_accuracy --dump --samples 2000 "$@" | /usr/bin/python3 math/accuracy/mpmath_spot_check.py
