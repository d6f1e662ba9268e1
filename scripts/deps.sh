#!/usr/bin/env bash
# Installs the missing Debian packages of the named lists, and does nothing when
# all of them are there:
#   scripts/deps.sh               what the build needs (scripts/apt-packages.txt)
#   scripts/deps.sh build test    and what only the tests need (scripts/apt-test-packages.txt)
#   scripts/deps.sh build release and what only the release needs (scripts/apt-release-packages.txt)
#   scripts/deps.sh math          the tools that derive and measure the movement's math
#   scripts/deps.sh fresh-machine what scripts/fresh-machine-check.sh needs
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
declare -A list_files=(
    [build]=apt-packages.txt
    [test]=apt-test-packages.txt
    [release]=apt-release-packages.txt
    [math]=apt-math-packages.txt
    [fresh-machine]=apt-fresh-machine-packages.txt
)

(($#)) || set -- build
missing=()
for list in "$@"; do
    file="${list_files[$list]:-}"
    if [[ -z "$file" ]]; then
        echo "deps.sh: unknown package list '$list' (expected one of: ${!list_files[*]})" >&2
        exit 2
    fi
    while read -r package _; do
        [[ -z "$package" || "$package" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done <"$here/$file"
done
"$here/apt-install.sh" "${missing[@]}"
