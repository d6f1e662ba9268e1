#!/usr/bin/env bash
# Builds the release an author downloads: dist/torvane-VERSION.zip with the module
# (Torvane.mvx), the simulator for 64-bit Windows (torvane.exe), the playground
# that opens from disk, the README, the authors' guide and the release notes as
# Markdown and as HTML, the example scenarios and SHA256SUMS; and beside it
# dist/torvane-VERSION.zip.sha256. Installs what it needs first.
#   scripts/release.sh
# Two runs on one commit give the same bytes, in any folder: every entry carries
# the commit's time (or SOURCE_DATE_EPOCH when it is set).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh build release

if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
    SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null)" ||
        { echo "release: not a git checkout: set SOURCE_DATE_EPOCH to the time the entries should carry" >&2; exit 1; }
fi
for preset in windows wasm windows-sim; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
/usr/bin/python3 scripts/release/make_release.py . dist --epoch "$SOURCE_DATE_EPOCH"
