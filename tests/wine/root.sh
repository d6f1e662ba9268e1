#!/usr/bin/env bash
# The Wine stage's own Debian root: Wine with its 32-bit Windows, the i686
# compiler for the host program, and qemu-i386, which runs Wine's 32-bit code on
# this machine, whose kernel cannot. It starts as a copy of the Debian base the
# fresh-machine check uses (scripts/fresh-machine/debian-root.sh); the i386
# architecture and bookworm-backports are added there and only there, so this
# machine's own packages and sources stay as they are.
#   tests/wine/root.sh ensure               make the root unless it is there (once, a few minutes)
#   tests/wine/root.sh build UID:GID        build preset wine-host in it, as that user
#   tests/wine/root.sh wine OUT ERR ARGS... the host program under Wine, its output in OUT and ERR
# The checkout is seen inside the root at its own path. Roots are kept under
# /var/cache/torvane/wine/, one for each key (below), each made again after a
# week; making one removes those unused for a week. apt's output goes to build/logs/wine-root.log. Needs root.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
checkout="$(cd "$here/../.." && pwd)"
in_root="$checkout/scripts/fresh-machine/in-root.sh"
cache=/var/cache/torvane/wine
log="$checkout/build/logs/wine-root.log"
packages="$here/root-packages.txt"
# Debian 12's qemu-user (7.2) takes 70 to 100 s to start each Wine process:
# Wine's address-space reservation meets a qemu that treats MAP_FIXED_NOREPLACE
# as a hint. The backport starts one in under a second; of its package only
# qemu-i386 is kept.
qemu_package=qemu-user/bookworm-backports
prefix=/opt/torvane-wine/prefix
wine_environment=(HOME=/root WINEPREFIX="$prefix" WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml=")
# The root's key: everything it is made from (the package list, the qemu package,
# the prefix's settings, the Debian base's own key and the scripts that make both),
# so a change to any of them makes a new root.
base_key="$("$checkout/scripts/fresh-machine/debian-root.sh" --key)"
key="$( (echo "$base_key" "$qemu_package" "${wine_environment[*]}"; cat "$packages" "$here/root.sh" "$here/with-qemu-i386.sh") |
    sha256sum | cut -c1-12)"
root="$cache/root-$key"
ready="$root/.torvane-ready"
usage="usage: tests/wine/root.sh ensure | build UID:GID | wine OUT ERR ARGS..."

say() { echo "wine root: $*"; }
fail() { say "$*" >&2; exit 1; }
duration() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }

# "1.2 MB" (apt's or du's way) in megabytes.
megabytes() {
    awk '{ size = $1; gsub(",", "", size)
           printf "%.1f", size * ($2 == "GB" ? 1000 : $2 == "MB" ? 1 : $2 == "kB" ? 0.001 : 0.000001) }' <<<"$1"
}

# Installs the list and qemu-i386 in the new root; prints "PACKAGES MEGABYTES".
install_packages() {
    local new="$1"
    local archive
    archive="$(awk '$1 == "deb" { print $2; exit }' "$new/etc/apt/sources.list")"
    echo "deb $archive bookworm-backports main" >"$new/etc/apt/sources.list.d/bookworm-backports.list"
    # shellcheck disable=SC2016,SC2046 # the inner script expands its own arguments; one package a word
    "$in_root" "$new" /bin/bash -euc '
        qemu_package="$1"
        shift
        apt=(env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get -q -y -o Dpkg::Use-Pty=0)
        dpkg --add-architecture i386
        "${apt[@]}" update
        "${apt[@]}" install --no-install-recommends "$@"
        cd /tmp
        "${apt[@]}" download "$qemu_package"
        dpkg-deb --fsys-tarfile qemu-user_*.deb | tar -x -O ./usr/bin/qemu-i386 >/usr/local/bin/qemu-i386
        chmod 755 /usr/local/bin/qemu-i386
        echo "Need to get $(stat -c %s qemu-user_*.deb) B of archives for qemu-user."
        "${apt[@]}" clean
    ' install "$qemu_package" $(grep -v '^#' "$packages") </dev/null
}

ensure() {
    mkdir -p "$cache" "$(dirname "$log")"
    exec 8>"$cache/.lock"
    flock 8
    # A root is made again a week after it was made, as the Debian base is, so
    # that Debian's updates reach it.
    if [[ -f "$ready" && -z "$(find "$ready" -mtime +7)" ]]; then
        touch "$root"
        say "$root"
        return
    fi
    find "$cache" -mindepth 1 -maxdepth 1 \( -name 'partial.*' -o -name 'root-*' -mtime +7 \) \
        -exec rm -rf --one-file-system {} +
    say "making $root: a Debian base, then Wine, the i686 compiler and qemu-i386 (log: build/logs/wine-root.log)"
    local started=$SECONDS
    local new
    new="$(mktemp -d "$cache/partial.XXXXXX")"
    : >"$log"
    "$checkout/scripts/fresh-machine/debian-root.sh" "$new" "$log.debootstrap"
    if ! install_packages "$new" >>"$log" 2>&1; then
        tail -n 30 "$log" >&2
        rm -rf --one-file-system "$new"
        fail "installing the packages failed; the whole output is in $log"
    fi
    local installed downloaded
    installed="$(sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p' "$log" | awk '{ n += $1 } END { print n + 1 }')"
    downloaded="$(sed -n 's|^Need to get \([0-9.,]* [kMG]*B\).* of archives.*|\1|p' "$log" |
        while read -r size; do megabytes "$size"; echo; done | awk '{ mb += $1 } END { printf "%.0f", mb }')"
    # apt-install.sh's summary line, which the fresh-machine check adds up.
    echo "apt: $installed packages installed, $downloaded MB downloaded, in $(duration $((SECONDS - started))) (the Wine stage's root)"

    # A 32-bit-only Windows prefix, made once: every run shares it (one at a time).
    local prefix_started=$SECONDS
    mkdir -p "$new$(dirname "$prefix")"
    if ! "$in_root" --bind "$checkout" "$new" /usr/bin/env "${wine_environment[@]}" \
        "$here/with-qemu-i386.sh" /bin/bash -c 'wineboot --init && wineserver -w' >>"$log" 2>&1; then
        tail -n 30 "$log" >&2
        rm -rf --one-file-system "$new"
        fail "making the Windows prefix failed; the whole output is in $log"
    fi
    say "Windows prefix made in $(duration $((SECONDS - prefix_started)))"
    touch "$new/.torvane-ready"
    rm -rf --one-file-system "$root"
    mv -T "$new" "$root"
    say "$root, made in $(duration $((SECONDS - started))), $(du -sh --one-file-system "$root" | cut -f1)"
}

build() {
    [[ -f "$ready" ]] || fail "no root yet: run tests/wine/root.sh ensure first"
    "$in_root" --bind "$checkout" --user "$1" "$root" /bin/bash -ec \
        'cd "$1" && cmake --preset wine-host >/dev/null && cmake --build --preset wine-host' build "$checkout"
}

# One Wine process at a time in a root, since its runs share the prefix: a
# wineserver of another run would write the same registry files.
wine() {
    [[ -f "$ready" ]] || fail "no root yet: run tests/wine/root.sh ensure first"
    local out="$1" err="$2"
    shift 2
    exec 7>"$root/.torvane-run-lock"
    flock 7
    # shellcheck disable=SC2016 # the inner script expands its own arguments
    "$in_root" --bind "$checkout" "$root" /usr/bin/env "${wine_environment[@]}" WINEDEBUG="fixme-all,warn+heap" \
        "$here/with-qemu-i386.sh" /bin/bash -c '
            cd "$1" && out="$2" && err="$3" && shift 3
            status=0
            wine "$@" >"$out" 2>"$err" || status=$?
            wineserver -w
            exit "$status"
        ' wine "$checkout" "$out" "$err" "$@"
}

case "${1:-}" in
    ensure) ensure ;;
    build) (($# == 2)) || fail "$usage"; build "$2" ;;
    wine) (($# >= 4)) || fail "$usage"; shift; wine "$@" ;;
    *) fail "$usage" ;;
esac
