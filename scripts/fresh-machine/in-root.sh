#!/usr/bin/env bash
# Runs a command in a Debian root with its own /proc, /sys, /dev, /dev/shm and
# /tmp, in private mount and process namespaces: the mounts and every process
# started inside end with the command, however it ends.
#   scripts/fresh-machine/in-root.sh [--bind DIR]... [--user UID:GID] ROOT COMMAND...
#     --bind DIR      DIR of this machine at the same path inside the root
#     --user UID:GID  run the command as that user instead of root
# The command starts with an empty environment apart from TERM and PATH (pass
# more through env). Needs root.
set -euo pipefail
binds=()
user=""
while (($#)); do
    case "$1" in
        --bind) binds+=("$(realpath "$2")"); shift 2 ;;
        --user) user="$2"; shift 2 ;;
        *) break ;;
    esac
done
root="$(realpath "$1")"
shift
userspec=()
[[ -z "$user" ]] || userspec=(--userspec="$user")

# shellcheck disable=SC2016 # the inner script expands its own arguments
exec unshare --mount --pid --fork --propagation private -- /bin/bash -euc '
    root="$1"
    bind_count="$2"
    shift 2
    # The root made a mount point of its own, so that a command inside can make
    # private mount namespaces in turn (a root inside this root).
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount -t sysfs -o ro sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
    # /tmp as on an installed Debian 12, where it is a folder of the root file
    # system: device nodes work there, and the tests make their own in it.
    mount -t tmpfs -o mode=1777,nosuid tmp "$root/tmp"
    for ((i = 0; i < bind_count; i++)); do
        mkdir -p "$root$1"
        mount --bind "$1" "$root$1"
        shift
    done
    exec chroot "$@"
' in-root "$root" "${#binds[@]}" "${binds[@]}" "${userspec[@]}" "$root" /usr/bin/env -i TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
