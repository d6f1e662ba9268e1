#!/usr/bin/env bash
# Runs the whole test suite: every stage in scripts/test.d, in name order, even
# when an earlier one fails, then a one-line summary. Exits non-zero if any failed.
# A stage that exits with 77 could not run on this machine and says why: it is
# reported as skipped (stages skip only where they may; in CI none does).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
# node too, before any stage: the native tests run the math's wasm digest in it.
scripts/deps.sh build test release && web/install-deps.sh || exit 1

passed=0
failed=0
failures=()
skipped=()
for stage in scripts/test.d/*.sh; do
    name="$(basename "$stage" .sh)"
    echo "=== stage $name ==="
    status=0
    bash "$stage" || status=$?
    if ((status == 0)); then
        passed=$((passed + 1))
    elif ((status == 77)); then
        skipped+=("$name")
    else
        failed=$((failed + 1))
        failures+=("$name")
    fi
done
((failed)) && echo "failed stages: ${failures[*]}"
((${#skipped[@]})) && echo "skipped stages: ${skipped[*]}"
echo "stages: $passed passed, $failed failed, ${#skipped[@]} skipped"
((failed == 0))
