#!/usr/bin/env bash
# Runs one build's digest program with the pinned count and compares what it
# prints with the pinned digest. Exits 77 (a skipped test) when the program's
# runner, such as node, is not installed.
#   check_digest.sh expected_digest.txt RUNNER [ARGUMENT...]
set -euo pipefail
read -r count expected < <(grep -v '^#' "$1")
shift
if ! command -v "$1" >/dev/null; then
    echo "skipped: $1 is not installed"
    exit 77
fi
actual="$("$@" "$count")"
if [[ "$actual" != "$expected" ]]; then
    echo "digest of $count arguments: $actual, pinned: $expected" >&2
    echo "The math gives different bits here than on the other targets, or it changed." >&2
    exit 1
fi
echo "digest of $count arguments: $actual, as pinned"
