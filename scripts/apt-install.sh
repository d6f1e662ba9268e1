#!/usr/bin/env bash
# Installs the Debian packages named on the command line, without recommended
# packages, as root or through sudo:
#   scripts/apt-install.sh PACKAGE...
# apt's own output goes to build/logs/apt.log; the terminal gets one line per step,
# and the log's tail when apt fails. Other installs on the same machine may hold
# apt's locks: this waits for them up to 15 minutes.
set -euo pipefail
(($#)) || exit 0
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
log="$root/build/logs/apt.log"
mkdir -p "$(dirname "$log")"

as_root=()
[[ $(id -u) -ne 0 ]] && as_root=(sudo)
# sudo drops the caller's environment, so the settings go through env. LC_ALL=C
# keeps apt's summary lines in English for the figures below.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C
     apt-get -q -y -o DPkg::Lock::Timeout=900 -o Dpkg::Use-Pty=0)

step_output="$(mktemp)"
trap 'rm -f "$step_output"' EXIT

# Runs one apt-get command with its output in the log; on failure shows the tail.
# apt-get update does not wait for a lock that another apt holds, so this does.
run_apt() {
    local what="$1"
    shift
    local started=$SECONDS status
    while true; do
        echo "=== $(date -u '+%F %T') apt-get $*" >>"$log"
        status=0
        "${apt[@]}" "$@" </dev/null >"$step_output" 2>&1 || status=$?
        cat "$step_output" >>"$log"
        if ((status == 0 || SECONDS - started >= 900)) || ! grep -q "Could not get lock" "$step_output"; then
            break
        fi
        sleep 10
    done
    if ((status != 0)); then
        tail -n 30 "$step_output" >&2
        echo "apt: $what failed (apt-get exit status $status); the whole output is in $log" >&2
        exit "$status"
    fi
    step_seconds=$((SECONDS - started))
}

echo "apt: updating the package lists (log: build/logs/apt.log)"
run_apt "updating the package lists" update

echo "apt: installing $* and what they need"
run_apt "installing $*" install --no-install-recommends "$@"
# "401 newly installed" and "Need to get 430 MB of archives." (or "12 MB/430 MB")
count="$(sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p' "$step_output" | tail -n 1)"
size="$(sed -n 's|^Need to get \([0-9.,]* [kMG]*B\).* of archives\.$|\1|p' "$step_output" | tail -n 1)"
echo "apt: ${count:-0} packages installed, ${size:-0 B} downloaded, in $((step_seconds / 60)) min $((step_seconds % 60)) s"
