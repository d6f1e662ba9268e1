#!/usr/bin/python3
"""Judges the one run of the Wine host program (tests/wine/wine_host.cpp) that
scripts/test.d/45-wine.sh makes: it must have ended with status 0, every check
it printed must be ok, Wine's heap checking (WINEDEBUG=warn+heap) must have
reported nothing, and every determinism run must give its pinned state hash.

  judge.py STATUS OUT ERR SCRIPTS_DIR

OUT and ERR hold the program's standard output and error (with Wine's own
messages), SCRIPTS_DIR the determinism runs' host scripts it was given."""

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "determinism"))
import state_hashes  # noqa: E402

EXECUTOR = "Torvane.mvx in Wine's loader"
CHECK = re.compile(r"^check: (?P<what>.*): (?P<verdict>ok|FAILED: .*)$")
HASH = re.compile(r"^[0-9a-f]{16}  .+$")
# Wine's debug lines: "0024:warn:heap:..." or "0050:err:winediag:...".
WINE_MESSAGE = re.compile(r"^[0-9a-f]+:(warn|err|fixme|trace):")
HEAP_MESSAGE = re.compile(r"^[0-9a-f]+:(warn|err|fixme|trace):heap:")


def judge(status, out_lines, err_lines, scripts):
    """Prints what the run proved; returns the exit status."""
    failures = []
    checks = [CHECK.match(line) for line in out_lines if line.startswith("check: ")]
    for check in checks:
        print(f"  {check['what']}: {check['verdict']}" if check else "  (a check line it could not read)")
        if not check or check["verdict"] != "ok":
            failures.append("a check failed")
    others = [line for line in out_lines if not line.startswith("check: ") and not HASH.match(line)]
    if others:
        failures.append("the host program printed lines that are neither checks nor hashes")
        print("\n".join(f"  unexpected: {line}" for line in others))
    if not checks:
        failures.append("the host program printed no check")
    if status != 0:
        failures.append(f"the host program exited with status {status}")
        # What it said itself, without Wine's own messages.
        for line in err_lines:
            if line.strip() and not WINE_MESSAGE.match(line):
                print(f"  {line}")

    heap = [line for line in err_lines if HEAP_MESSAGE.match(line)]
    print(f"Wine's heap checking: {len(heap)} messages")
    if heap:
        failures.append("Wine's heap checking reported something")
        print("\n".join(f"  {line}" for line in heap[:20]))

    hashes = state_hashes.printed_hashes([line for line in out_lines if HASH.match(line)], scripts)
    if state_hashes.compare(hashes, EXECUTOR) != 0:
        failures.append("a state hash differs from the pinned one")
    for failure in dict.fromkeys(failures):
        print(f"wine: {failure}", file=sys.stderr)
    return 1 if failures else 0


def main():
    status, out, err, directory = sys.argv[1:]
    scripts = state_hashes.scripts_in(Path(directory))
    if not scripts:
        raise SystemExit(f"no host scripts in {directory}")
    def read(path):
        return Path(path).read_text(errors="replace").splitlines() if Path(path).exists() else []

    return judge(int(status), read(out), read(err), scripts)


if __name__ == "__main__":
    sys.exit(main())
