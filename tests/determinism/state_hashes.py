#!/usr/bin/python3
"""The determinism check: a fixed set of long runs, each hashed over every frame's
full state (docs/host-script.md, "State hash") by one build's executor, against
the hashes pinned in expected_state_hashes.txt. The runs are every scenario of
examples/ and emu/scenarios/ (lowered by the native `torvane script`) and the
100,000-frame random flight of flight.py.

  state_hashes.py scripts DIR --torvane TORVANE       the runs' host scripts into DIR
  state_hashes.py check DIR --tool TORVANE_STATE_HASH [--runner CMD]
                                                      native (or, with a runner such as
                                                      qemu-aarch64-static, another processor)
  state_hashes.py check DIR --emulated [--dll Torvane.mvx]
                                                      the DLL on the emulated i386
  state_hashes.py pin DIR --tool TORVANE_STATE_HASH   writes the native hashes as the pinned ones

`check` writes the scripts into DIR first when --torvane is given. The pinned
hashes change only in a commit that says why the movement now moves differently."""

import argparse
import json
import subprocess
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO))

from formats.example_files import scenario_files  # noqa: E402

EXPECTED = Path(__file__).resolve().parent / "expected_state_hashes.txt"
SCENARIO_DIRECTORIES = ("examples", "emu/scenarios")
FLIGHT = "random-flight"
ALL = "all"
SCRIPT_SUFFIX = ".script.json"


def fnv1a64(data, value=0xCBF29CE484222325):
    for byte in data:
        value = ((value ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return value


def combined(hashes):
    """The hash of all runs: FNV-1a 64 over each run's hash as 8 little-endian
    bytes, in the order of the runs' names."""
    return fnv1a64(b"".join(hashes[name].to_bytes(8, "little") for name in sorted(hashes)))


def write_scripts(directory, torvane):
    """Every run's host script as DIR/NAME.script.json; returns the names."""
    import flight

    directory.mkdir(parents=True, exist_ok=True)
    names = []
    for folder in SCENARIO_DIRECTORIES:
        for scenario in scenario_files(REPO / folder):
            name = f"{Path(folder).name}-{scenario.stem}"
            subprocess.run([str(torvane), "script", str(scenario), "-o", str(directory / (name + SCRIPT_SUFFIX))],
                           check=True)
            names.append(name)
    (directory / (FLIGHT + SCRIPT_SUFFIX)).write_text(json.dumps(flight.flight(), separators=(",", ":")))
    names.append(FLIGHT)
    return names


def scripts_in(directory):
    return {path.name[: -len(SCRIPT_SUFFIX)]: path for path in sorted(directory.glob("*" + SCRIPT_SUFFIX))}


def native_hashes(scripts, tool, runner=()):
    done = subprocess.run([*runner, str(tool), *map(str, scripts.values())], capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"{tool} failed: {done.stderr.strip()}")
    return printed_hashes(done.stdout.splitlines(), scripts)


def printed_hashes(lines, scripts):
    """The hashes an executor printed as torvane_state_hash does ("HASH  PATH" per
    script, the path as it was given), by run name; a script it printed nothing
    for is left out, so it shows as not run."""
    by_path = {path: int(value, 16) for value, path in (line.split("  ", 1) for line in lines)}
    return {name: by_path[str(path)] for name, path in scripts.items() if str(path) in by_path}


def emulated_hashes(scripts, dll):
    from emu import paths
    from emu.executor import replay

    dll = dll or paths.dll_path()
    hashes = {}
    for name, path in scripts.items():
        result = replay(json.loads(path.read_text()), str(dll), record=False)
        hashes[name] = int(result["stateHash"], 16)
    return hashes


def read_expected(path=EXPECTED):
    hashes = {}
    for line in path.read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            name, value = line.split()
            hashes[name] = int(value, 16)
    return hashes


def write_expected(hashes, path=EXPECTED):
    lines = [line for line in path.read_text().splitlines() if line.startswith("#")] if path.exists() else []
    width = max(map(len, hashes)) + 2
    lines += [f"{name:<{width}}{hashes[name]:016x}" for name in sorted(hashes)]
    lines.append(f"{ALL:<{width}}{combined(hashes):016x}")
    path.write_text("\n".join(lines) + "\n")


def compare(hashes, executor):
    """Prints every run's hash beside the pinned one; returns the exit status."""
    expected = read_expected()
    pinned_all = expected.pop(ALL, None)
    if pinned_all != combined(expected):
        print(f"{EXPECTED.name}: its '{ALL}' line is not the hash of the runs above it", file=sys.stderr)
        return 1
    def shown(value, missing):
        return missing if value is None else f"{value:016x}"

    status = 0
    for name in sorted(expected.keys() | hashes.keys()):
        got, want = hashes.get(name), expected.get(name)
        verdict = "ok" if got == want else "DIFFERS"
        status |= got != want
        print(f"  {name:<44} {shown(got, '(not run)'):>16}  pinned {shown(want, '(none)')}  {verdict}")
    print(f"{executor}: state hash of all runs {combined(hashes):016x}, pinned {pinned_all:016x}: "
          f"{'the same' if status == 0 else 'DIFFERENT'}")
    return status


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=("scripts", "check", "pin"))
    parser.add_argument("directory", type=Path)
    parser.add_argument("--torvane", type=Path, help="the native simulator, to lower the scenarios")
    parser.add_argument("--tool", type=Path, help="torvane_state_hash of the build to check")
    parser.add_argument("--runner", default="", help="a command that runs the tool (e.g. qemu-aarch64-static)")
    parser.add_argument("--emulated", action="store_true", help="check the DLL on the emulated i386")
    parser.add_argument("--dll", type=Path)
    parser.add_argument("--name", default=None, help="the executor's name in the report")
    options = parser.parse_args(argv)

    if options.torvane:
        write_scripts(options.directory, options.torvane)
    elif options.command == "scripts":
        parser.error("scripts needs --torvane")
    if options.command == "scripts":
        return 0
    scripts = scripts_in(options.directory)
    if not scripts:
        parser.error(f"no host scripts in {options.directory}: pass --torvane to write them")
    started = time.monotonic()
    if options.emulated:
        hashes, executor = emulated_hashes(scripts, options.dll), "the DLL on the emulated i386"
    elif options.tool:
        hashes = native_hashes(scripts, options.tool, options.runner.split())
        executor = options.runner.split()[0] if options.runner else "native"
    else:
        parser.error("say which build: --tool or --emulated")
    executor = options.name or executor
    print(f"{executor}: {len(scripts)} runs hashed in {time.monotonic() - started:.1f} s")
    if options.command == "pin":
        write_expected(hashes)
        print(f"pinned in {EXPECTED.relative_to(REPO)}")
        return 0
    return compare(hashes, executor)


if __name__ == "__main__":
    sys.exit(main())
