#!/usr/bin/env bash
# Torvane.mvx in a real Windows loader: Wine's, for 32-bit Windows, in a Debian
# root of the stage's own (tests/wine/root.sh), its i386 code run by qemu-i386
# through a binfmt_misc entry that lasts as long as the run. A 32-bit host
# program (tests/wine/) loads the module with LoadLibraryA, checks its exports,
# strings, icon, name, DllMain and saves and loads through real files, and
# executes every determinism run, all in one Wine process with Wine's heap
# checking on: every check must pass, the heap checker must say nothing, and
# every state hash must be the pinned one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

# chroot, mount and the binfmt_misc entry need root.
as_root=()
if ((EUID != 0)); then
    if command -v sudo >/dev/null && sudo true; then
        as_root=(sudo)
    else
        echo "wine: this stage needs root, or sudo, to make its Debian root, mount in it and register" \
            "qemu-i386 with binfmt_misc for the run; run it as root: sudo scripts/test.d/45-wine.sh" >&2
        # CI must not pass without it; elsewhere the suite reports the stage skipped.
        [[ -z "${CI:-}" ]] || exit 1
        exit 77
    fi
fi

cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --preset native-release >/dev/null
cmake --build --preset native-release --target torvane

started=$SECONDS
"${as_root[@]}" tests/wine/root.sh ensure
"${as_root[@]}" tests/wine/root.sh build "$(id -u):$(id -g)"
echo "wine: root and host program ready in $((SECONDS - started)) s"

work="$PWD/build/wine-host"
runs="$work/determinism"
rm -rf "$runs" "$work/run"
mkdir -p "$work/run"
TORVANE_CONTRACT=build/windows/generated/host_contract.py \
    /usr/bin/python3 tests/determinism/state_hashes.py scripts "$runs" --torvane build/native-release/sim/torvane

# The host loads the module by its Windows name: Wine's drive Z: is this root's /.
module="Z:$(tr / '\\' <<<"$PWD/build/windows/Torvane.mvx")"
started=$SECONDS
status=0
"${as_root[@]}" tests/wine/root.sh wine "$work/run/out.txt" "$work/run/err.txt" \
    build/wine-host/tests/wine/torvane_wine_host.exe "$module" "$runs"/*.script.json || status=$?
echo "wine: one Wine process, $((SECONDS - started)) s (output: build/wine-host/run/)"
/usr/bin/python3 tests/wine/judge.py "$status" "$work/run/out.txt" "$work/run/err.txt" "$runs"
