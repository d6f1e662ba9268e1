#!/usr/bin/env bash
# Makes DEST a bare Debian 12 root that installs from this machine's own Debian
# mirrors: a copy of debootstrap's minbase system (with ca-certificates, git and
# sudo), its package sources, this machine's name servers and certificate
# authorities, and no service starting inside it.
#   scripts/fresh-machine/debian-root.sh DEST LOG
#   scripts/fresh-machine/debian-root.sh --cache      prints where the base is cached
#   scripts/fresh-machine/debian-root.sh --key        prints what the base is keyed by
# The debootstrap base is cached for a week under /var/cache/torvane/fresh-machine/
# and shared by every user of this script (the fresh-machine check, the Wine
# stage's root). It is kept under a key made of everything it is made from (the
# release, the packages, the mirrors, this script and the mirror reader), so a
# change to any of them makes a new one; a base a week old is made again, and
# other keys' bases are removed after a week.
# debootstrap's output goes to LOG. Needs root.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
release=bookworm
base_packages=ca-certificates,git,sudo
cache=/var/cache/torvane/fresh-machine
base_max_age_days=7
if [[ "${1:-}" == --cache ]]; then
    echo "$cache"
    exit 0
fi

say() { echo "debian root: $*"; }
fail() { say "$*" >&2; exit 1; }
duration() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }

mirrors="$(/usr/bin/python3 "$here/debian_mirrors.py")" ||
    fail "this machine's apt sources name no Debian mirror to make the root from"
archive="$(awk '$1 == "archive" { print $2 }' <<<"$mirrors")"
security="$(awk '$1 == "security" { print $2 }' <<<"$mirrors")"
key="$( (printf '%s\n' "$release" "$base_packages" "$mirrors"; cat "$here/debian-root.sh" "$here/debian_mirrors.py") |
    sha256sum | cut -c1-12)"
if [[ "${1:-}" == --key ]]; then
    echo "$key"
    exit 0
fi
dest="$1"
log="$2"

# --- The base: debootstrap's bare system, cached; a new one after a week. ---------
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
base="$cache/$release-minbase-$key"
find "$cache" -mindepth 1 -maxdepth 1 -name "$release-minbase-*" ! -name "$(basename "$base")" -mtime +"$base_max_age_days" \
    -exec rm -rf --one-file-system {} +
if [[ -d "$base" && -z "$(find "$base" -maxdepth 0 -mtime +"$base_max_age_days")" ]]; then
    say "base: $base (cached)"
else
    command -v debootstrap >/dev/null || fail "debootstrap is missing (scripts/deps.sh test installs it)"
    rm -rf "$base"
    say "base: debootstrap --variant=minbase --include=$base_packages $release from $archive"
    partial="$(mktemp -d "$cache/partial.XXXXXX")"
    started=$SECONDS
    if ! debootstrap --variant=minbase --include="$base_packages" "$release" "$partial" "$archive" >"$log" 2>&1; then
        tail -n 20 "$log" >&2
        rm -rf "$partial"
        fail "debootstrap failed; its output is in $log"
    fi
    # Nothing downloaded stays: apt in the root starts from an empty archive cache.
    rm -rf "$partial"/var/cache/apt/archives/*.deb "$partial"/var/lib/apt/lists/*
    touch "$partial"
    mv -T "$partial" "$base"
    say "base: made in $(duration $((SECONDS - started)))"
fi
mkdir -p "$dest"
cp -a "$base/." "$dest/"
flock -u 9
chmod 755 "$dest"

# The package sources a fresh install lists, on this machine's mirrors.
{
    echo "deb $archive $release main"
    echo "deb $archive $release-updates main"
    [[ -z "$security" ]] || echo "deb $security $release-security main"
} >"$dest/etc/apt/sources.list"
cp -L /etc/resolv.conf "$dest/etc/resolv.conf"
# This machine's certificate authorities: its own additions, which survive the
# bundle being rebuilt, and the bundle itself.
if [[ -d /usr/local/share/ca-certificates ]]; then
    cp -rL /usr/local/share/ca-certificates/. "$dest/usr/local/share/ca-certificates/"
fi
cp -L /etc/ssl/certs/ca-certificates.crt "$dest/etc/ssl/certs/ca-certificates.crt"
# No service starts inside the root, as in Debian's container images.
printf '#!/bin/sh\nexit 101\n' >"$dest/usr/sbin/policy-rc.d"
chmod 755 "$dest/usr/sbin/policy-rc.d"
