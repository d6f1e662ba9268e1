#!/usr/bin/env bash
# Proves that the README's two commands work on a machine this project never set
# up: a bare Debian 12 root (debootstrap --variant=minbase, plus ca-certificates,
# git and sudo) gets a clone of this checkout's committed HEAD, runs
# scripts/build.sh and then scripts/test.sh in it under chroot. Both must pass, the
# demo's outputs must be written, and the artifacts must come out byte for byte as
# this checkout built them.
#   scripts/fresh-machine-check.sh [--as-user] [--keep]
#     --as-user  run the two commands as a normal user with sudo instead of as root
#     --keep     leave the root in place afterwards (its path is printed)
# Run it as root, after this checkout's scripts/release.sh (.ci/run runs both);
# it takes 15 to 35 minutes. The root fetches packages
# from this machine's own Debian mirrors, and gets this machine's certificate
# authorities and npm's machine-wide settings, as any machine of this kind has
# them (scripts/fresh-machine/debian-root.sh). Each run's root is a fresh copy of
# the debootstrap base; what is cached across runs is that base and the Wine
# stage's root, both under /var/cache/torvane/ and keyed by what they are made
# from. The project's packages never are cached.
# Logs go to build/fresh-machine/: each command's output, and the root's
# build/logs/ (each test stage's log) in root-logs/. Each part's time is written
# to build/fresh-machine/times.txt, one "SECONDS PART" a line.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
checkout="$PWD"

# What the bare root must build byte for byte as this checkout did.
compared_artifacts=(
    build/windows/Torvane.mvx
    build/wasm/torvane.wasm
    build/wasm/site/playground.js
    "dist/torvane-$(<VERSION).zip"
)
# What the README's build command must write there (nothing here to compare with).
written_outputs=(
    build/demo/trace.csv
    build/demo/plot.svg
)
readme_commands=(scripts/build.sh scripts/test.sh)
logs="$checkout/build/fresh-machine"
base_cache="$(scripts/fresh-machine/debian-root.sh --cache)"
wine_cache=/var/cache/torvane/wine
newcomer=newcomer

say() { echo "fresh machine: $*"; }
fail() { say "$*" >&2; exit 1; }
duration() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }
# timed SECONDS PART: keeps a part's time for the summary and times.txt.
times=()
timed() { times+=("$1 $2"); }

as_user=0
keep=0
for option in "$@"; do
    case "$option" in
        --as-user) as_user=1 ;;
        --keep) keep=1 ;;
        *) fail "unknown option $option (expected --as-user or --keep)" ;;
    esac
done
((EUID == 0)) || fail "run this as root: debootstrap, mount and chroot need it"

scripts/deps.sh fresh-machine
for artifact in "${compared_artifacts[@]}"; do
    [[ -f "$artifact" ]] || fail "$artifact is missing: build this checkout's release first (scripts/release.sh)"
done
head="$(git rev-parse HEAD)"
[[ -z "$(git status --porcelain)" ]] ||
    say "note: uncommitted changes stay out: the root gets the committed HEAD, ${head:0:12}"
rm -rf "$logs"
mkdir -p "$logs" "$wine_cache"

# --- The root for this run: a copy of the cached base, removed afterwards. --------
root="$(mktemp -d /var/tmp/torvane-fresh-machine.XXXXXX)"
cleanup() {
    # The mounts live in in-root.sh's own mount namespace and end with it; should
    # anything under the root still be mounted here, nothing is deleted.
    if awk -v under="$root/" 'index($5, under) == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
        say "something is still mounted under $root: left in place" >&2
    elif ((keep)); then
        say "the root is kept in $root"
    else
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM
started=$SECONDS
scripts/fresh-machine/debian-root.sh "$root" "$logs/debootstrap.log"
timed $((SECONDS - started)) "the bare root (a copy of the cached debootstrap base, or a new base)"
# npm's machine-wide settings (such as the certificate bundle), wherever this
# machine keeps them.
for npmrc in /etc/npmrc /usr/etc/npmrc; do
    [[ ! -f "$npmrc" ]] || install -D -m 644 "$npmrc" "$root$npmrc"
done

# in_root [--bind DIR]... COMMAND...
in_root() {
    local binds=()
    while [[ "${1:-}" == --bind ]]; do
        binds+=("$1" "$2")
        shift 2
    done
    scripts/fresh-machine/in-root.sh "${binds[@]}" "$root" "$@"
}

if ((as_user)); then
    home="/home/$newcomer"
    in_root useradd --create-home --shell /bin/bash "$newcomer"
    echo "$newcomer ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$newcomer"
    chmod 440 "$root/etc/sudoers.d/$newcomer"
    as=(runuser -u "$newcomer" -- env HOME="$home" USER="$newcomer" LOGNAME="$newcomer" SHELL=/bin/bash)
else
    home=/root
    as=(env HOME=/root USER=root LOGNAME=root SHELL=/bin/bash)
fi
# CI's setting reaches the commands, so that no stage may skip there either.
[[ -z "${CI:-}" ]] || as+=(CI="$CI")
# The release stage builds its zip a second time in another folder to show that
# any folder gives the same bytes; here this checkout's zip is that second build
# (the comparison below), so the stage leaves its own out.
as+=(TORVANE_RELEASE_BUILT_ELSEWHERE="$checkout/dist/torvane-$(<VERSION).zip")
clone="$root$home/torvane"
git clone -q --no-checkout "$checkout" "$clone"
git -C "$clone" checkout -q --detach "$head"
user=root
if ((as_user)); then
    in_root chown -R "$newcomer:$newcomer" "$home/torvane"
    user="$newcomer, with sudo"
fi
say "root: $root, ${head:0:12} cloned into $home/torvane, commands run as $user"

# --- The README's two commands, in order, whatever the first one's result. --------
results=()
failed=0
for command in "${readme_commands[@]}"; do
    name="$(basename "$command" .sh)"
    say "--- $command in the bare root ---"
    started=$SECONDS
    set +e
    # The Wine stage's root and the base it is made from are lent here, cached
    # under their keys (tests/wine/root.sh, scripts/fresh-machine/debian-root.sh),
    # rather than made again in every run.
    in_root --bind "$base_cache" --bind "$wine_cache" "${as[@]}" /bin/bash -c "cd ~/torvane && $command" 2>&1 |
        tee "$logs/$name.log"
    status=${PIPESTATUS[0]}
    set -e
    seconds=$((SECONDS - started))
    # Sum the one-line reports of scripts/apt-install.sh: "apt: N packages installed, X MB downloaded".
    downloads="$(awk '/^apt: [0-9]+ packages installed, [0-9.,]+ [kMG]?B downloaded/ {
            packages += $2; size = $5; gsub(",", "", size)
            megabytes += size * ($6 == "GB" ? 1000 : $6 == "MB" ? 1 : $6 == "kB" ? 0.001 : 0.000001)
        } END { printf "%d packages, %.0f MB from the Debian archive", packages, megabytes }' "$logs/$name.log")"
    results+=("$command exited $status after $(duration "$seconds") ($downloads)")
    say "${results[-1]}"
    timed "$seconds" "$command in the bare root"
    ((status == 0)) || failed=1
done

# --- Each test stage's result, time and log. ------------------------------------
stages="$clone/build/logs/stages.txt"
if [[ -d "$clone/build/logs" ]]; then
    cp -r "$clone/build/logs" "$logs/root-logs"
fi
if [[ -f "$stages" ]]; then
    while read -r stage result seconds; do
        timed "$seconds" "  stage $stage ($result)"
        [[ "$result" == passed ]] || results+=("stage $stage $result: its log is $logs/root-logs/stage-$stage.log (its last lines are above)")
    done <"$stages"
else
    results+=("scripts/test.sh reported no stages")
    failed=1
fi

# --- The artifacts, byte for byte, and the demo's outputs. --------------------------
started=$SECONDS
for artifact in "${compared_artifacts[@]}"; do
    built="$clone/$artifact"
    if [[ ! -f "$built" ]]; then
        results+=("$artifact: not built in the bare root")
        failed=1
    elif cmp -s "$artifact" "$built"; then
        results+=("$artifact: the same $(stat -c %s "$built") bytes in both, sha256 $(sha256sum "$built" | cut -c1-16)")
    else
        mkdir -p "$logs/artifacts"
        cp "$built" "$logs/artifacts/"
        results+=("$artifact: DIFFERS from this checkout's (the root's copy: $logs/artifacts/)")
        failed=1
    fi
done

for output in "${written_outputs[@]}"; do
    if [[ -s "$clone/$output" ]]; then
        results+=("$output: written, $(stat -c %s "$clone/$output") bytes")
    else
        results+=("$output: not written in the bare root")
        failed=1
    fi
done

timed $((SECONDS - started)) "the comparison"
printf '%s\n' "${times[@]}" >"$logs/times.txt"

say "=== summary ==="
for line in "${results[@]}"; do
    say "$line"
done
((failed == 0)) || fail "failed"
say "passed"
