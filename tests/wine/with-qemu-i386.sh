#!/usr/bin/env bash
# Runs a command with 32-bit x86 programs handed to qemu-i386 by a binfmt_misc
# entry of its own, removed again when the command ends: this machine's kernel
# cannot run 32-bit code, and Wine's i386 loader is such a program. Runs as root
# inside the Wine stage's root (tests/wine/root.sh), in private mount and process
# namespaces, so binfmt_misc mounted here is seen nowhere else.
#   tests/wine/with-qemu-i386.sh COMMAND...
# The entry is the kernel's, seen machine-wide while it lasts; its name is unique
# to this run and carries the time after which any run may remove it as left
# over (a run killed before its clean-up), so overlapping runs never touch each
# other's entries. F: the kernel opens qemu-i386 now, so it serves in any root.
set -euo pipefail
qemu=/usr/local/bin/qemu-i386
binfmt=/proc/sys/fs/binfmt_misc
prefix=torvane-i386-
lifetime_seconds=3600
# An i386 ELF executable or shared object (qemu's own pattern for i386).
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

if ! mountpoint -q "$binfmt"; then
    mount -t binfmt_misc binfmt_misc "$binfmt" ||
        { echo "with-qemu-i386: cannot mount binfmt_misc at $binfmt" >&2; exit 1; }
fi
now="$(date +%s)"
for entry in "$binfmt/$prefix"*; do
    [[ -e "$entry" ]] || continue
    expires="${entry#"$binfmt/$prefix"}"
    expires="${expires%%-*}"
    if [[ "$expires" =~ ^[0-9]+$ ]] && ((expires < now)); then
        echo "with-qemu-i386: removing $(basename "$entry"), left over by a run that ended without its clean-up"
        echo -1 >"$entry" 2>/dev/null || true
    fi
done

name="$prefix$((now + lifetime_seconds))-$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')"
remove() { [[ ! -e "$binfmt/$name" ]] || echo -1 >"$binfmt/$name"; }
trap remove EXIT
trap 'exit 130' INT TERM
printf '%s' ":$name:M::$magic:$mask:$qemu:F" >"$binfmt/register"
"$@"
