"""Command line: run host scripts on the emulated DLL and compare replay results.

  /usr/bin/python3 -m emu replay SCRIPT.json -o RESULT.json [--dll Torvane.mvx]
  /usr/bin/python3 -m emu compare EXPECTED.json ACTUAL.json
  /usr/bin/python3 -m emu scripts DIRECTORY      (writes the emulator's own test scripts)
"""

import argparse
import json
import sys

from emu import paths
from emu.compare import Comparison
from emu.executor import replay


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m emu", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    run = commands.add_parser("replay", help="execute a host script on the emulated DLL")
    run.add_argument("script")
    run.add_argument("-o", "--output", required=True)
    run.add_argument("--dll", default=None)
    diff = commands.add_parser("compare", help="compare two replay results")
    diff.add_argument("expected")
    diff.add_argument("actual")
    write = commands.add_parser("scripts", help="write the emulator's own host scripts")
    write.add_argument("directory")
    options = parser.parse_args(argv)

    if options.command == "replay":
        dll = options.dll or paths.dll_path()
        if dll is None:
            parser.error("no Torvane.mvx under build/windows; build the windows preset or pass --dll")
        with open(options.script) as source:
            result = replay(json.load(source), str(dll))
        with open(options.output, "w") as sink:
            json.dump(result, sink, indent=1)
        return 0
    if options.command == "compare":
        with open(options.expected) as a, open(options.actual) as b:
            comparison = Comparison(json.load(a), json.load(b), (options.expected, options.actual))
        if comparison.difference:
            print(comparison.difference)
            return 1
        print("identical" if not comparison.nan_payloads else
              f"identical but for {len(comparison.nan_payloads)} NaN payloads, first at {comparison.nan_payloads[0]}")
        return 0
    if options.command == "scripts":
        from emu.host_scripts import write_scripts
        for path in write_scripts(options.directory):
            print(path)
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
