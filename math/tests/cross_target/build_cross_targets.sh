#!/usr/bin/env bash
# Builds the math library and the digest driver for the three targets the movement
# runs on, from the native build, and checks that no object needs anything from
# outside (no C library, no compiler runtime):
#   x86-64 Linux   objects only (the native tests run the library itself)
#   i686 Windows   math_digest.dll, run by run_i686_digest.py on the emulated CPU
#   wasm32         math_digest.wasm, run by node
#   build_cross_targets.sh OUT_DIR SOURCE... -- COMPILE_FLAG...
set -euo pipefail
out="$1"
shift
sources=()
while [[ "$1" != "--" ]]; do sources+=("$1"); shift; done
shift
flags=("$@" -O2)

declare -A target_flags=(
    [x86_64]="--target=x86_64-pc-linux-gnu"
    [i686]="--target=i686-pc-windows-msvc -msse2 -mfpmath=sse"
    [wasm32]="--target=wasm32-unknown-unknown"
)
# What the objects together may leave undefined: on Windows the compiler's marker
# that floating point is used (the module and the digest driver define it), in
# WebAssembly the stack pointer global the linker makes.
declare -A allowed=([x86_64]="" [i686]="__fltused" [wasm32]="__stack_pointer")

status=0
for target in x86_64 i686 wasm32; do
    mkdir -p "$out/$target"
    objects=()
    for source in "${sources[@]}"; do
        object="$out/$target/$(basename "$source" .cpp).o"
        # shellcheck disable=SC2086
        clang++-14 ${target_flags[$target]} "${flags[@]}" -c "$source" -o "$object"
        objects+=("$object")
    done
    undefined=$(comm -23 \
        <(llvm-nm-14 --undefined-only --format=just-symbols "${objects[@]}" | sort -u) \
        <(llvm-nm-14 --defined-only --format=just-symbols "${objects[@]}" | sort -u) |
        grep -vxF -e "${allowed[$target]:-#none#}" || true)
    if [[ -n "$undefined" ]]; then
        echo "$target: the objects need symbols from outside:" $undefined >&2
        status=1
    fi
    case "$target" in
        i686) lld-link-14 /nologo /dll /noentry /nodefaultlib /machine:x86 /Brepro \
                  /export:MovementMathDigest /out:"$out/math_digest.dll" "${objects[@]}" ;;
        wasm32) wasm-ld-14 --no-entry --export=MovementMathDigest -o "$out/math_digest.wasm" "${objects[@]}" ;;
    esac
done
exit "$status"
