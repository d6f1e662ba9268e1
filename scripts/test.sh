#!/usr/bin/env bash
# Runs the whole test suite: every stage in scripts/test.d, in name order, even
# when an earlier one fails, then each stage's result and time. Exits non-zero if
# any failed, after the last lines of each failed stage's log.
# A stage that exits with 77 could not run on this machine and says why: it is
# reported as skipped (stages skip only where they may; in CI none does).
# Each stage's whole output is shown and kept in build/logs/stage-NAME.log; the
# results go to build/logs/stages.txt, one "NAME RESULT SECONDS" a line.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
# node too, before any stage: the native tests run the math's wasm digest in it.
scripts/deps.sh build test release && web/install-deps.sh || exit 1

logs=build/logs
tail_lines=40
duration() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }

mkdir -p "$logs"
rm -f "$logs"/stage-*.log "$logs/stages.txt"
failures=()
skipped=()
summary=()
for stage in scripts/test.d/*.sh; do
    name="$(basename "$stage" .sh)"
    log="$logs/stage-$name.log"
    echo "=== stage $name ==="
    started=$SECONDS
    bash "$stage" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    seconds=$((SECONDS - started))
    case "$status" in
        0) result=passed ;;
        77) result=skipped; skipped+=("$name") ;;
        *) result=failed; failures+=("$name") ;;
    esac
    echo "$name $result $seconds" >>"$logs/stages.txt"
    summary+=("$(printf '%-14s %-8s %s' "$name" "$result" "$(duration "$seconds")")")
    echo "=== stage $name: $result in $(duration "$seconds") ==="
done

for name in "${failures[@]}"; do
    echo "=== the last $tail_lines lines of stage $name ($logs/stage-$name.log) ==="
    tail -n "$tail_lines" "$logs/stage-$name.log"
done
echo "=== stages ==="
printf '%s\n' "${summary[@]}"
((${#failures[@]})) && echo "failed stages: ${failures[*]}"
((${#skipped[@]})) && echo "skipped stages: ${skipped[*]}"
echo "stages: $((${#summary[@]} - ${#failures[@]} - ${#skipped[@]})) passed, ${#failures[@]} failed, ${#skipped[@]} skipped"
((${#failures[@]} == 0))
