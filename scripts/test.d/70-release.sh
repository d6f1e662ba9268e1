#!/usr/bin/env bash
# The release an author downloads: scripts/release.sh builds
# dist/torvane-VERSION.zip, the tests check what it holds and run torvane.exe
# under wine64 against the Linux simulator, and a second build of the same files
# in another folder must give the very same zip, byte for byte.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
# Both builds stamp their entries with the commit's time.
SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH
scripts/release.sh
cmake --preset native-release >/dev/null
cmake --build --preset native-release --target torvane

/usr/bin/python3 -m unittest discover --start-directory tests/release

# The twin: this tree's files (as they are now, committed or not) copied to a
# folder of another name and depth, and the release built there from scratch.
zip="dist/torvane-$(<VERSION).zip"
if [[ -n "${TORVANE_RELEASE_BUILT_ELSEWHERE:-}" ]]; then
    # The fresh-machine check built this commit's release in another folder
    # already, and compares that zip with this one byte for byte.
    echo "release: the second build is $TORVANE_RELEASE_BUILT_ELSEWHERE, compared with $zip by the fresh-machine check"
    exit 0
fi
twin="$PWD/build/release-twin/another folder"
rm -rf "$PWD/build/release-twin"
mkdir -p "$twin"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -e "$file" ]] && printf '%s\0' "$file"; done |
    tar --null --files-from=- -cf - | tar -xf - -C "$twin"
echo "release: building it again in $twin (log: build/release-twin/release.log)"
if ! (cd "$twin" && scripts/release.sh) >build/release-twin/release.log 2>&1; then
    tail -n 30 build/release-twin/release.log >&2
    echo "release: the second build failed" >&2
    exit 1
fi
if cmp "$zip" "$twin/$zip"; then
    echo "release: the second build's $zip is the same $(stat -c %s "$zip") bytes, sha256 $(sha256sum "$zip" | cut -c1-16)"
else
    echo "release: the second build's $zip differs from the first: compare them with unzip -Z or diffoscope" >&2
    exit 1
fi
