#!/usr/bin/env bash
# Runs the whole test suite: every stage in scripts/test.d, in name order, even
# when an earlier one fails, then a one-line summary. Exits non-zero if any failed.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
# node too, before any stage: the native tests run the math's wasm digest in it.
scripts/deps.sh build test release && web/install-deps.sh || exit 1

passed=0
failed=0
failures=()
for stage in scripts/test.d/*.sh; do
    name="$(basename "$stage" .sh)"
    echo "=== stage $name ==="
    if bash "$stage"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        failures+=("$name")
    fi
done
((failed)) && echo "failed stages: ${failures[*]}"
echo "stages: $passed passed, $failed failed"
((failed == 0))
