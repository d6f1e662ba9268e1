"""Every example scenario, the emulator's own scenarios and its host scripts,
executed natively by `torvane replay` and on the emulated DLL: the traces, the
host-call logs, the results and the saved records must match bit for bit."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from emu import host_scripts, paths
from emu.compare import Comparison
from emu.executor import replay
from emu.pe_image import load_pe
from emu import raw_blocks
from emu.settings_block import encode
from emu.tests.support import DLL
from formats.example_files import scenario_files

SCENARIO_DIRECTORIES = [paths.REPO / "examples", paths.REPO / "emu" / "scenarios"]
NATIVE = paths.native_torvane_path()
if NATIVE is None:
    raise RuntimeError("no native torvane under build/native-release: build the native-release preset "
                       "or set TORVANE_NATIVE")

# A base the DLL does not ask for, below everything else the emulator maps.
FOREIGN_BASE = 0x05000000
# The x87 precisions a host may leave set besides Windows' default: 24 bits, and extended.
X87_SINGLE_PRECISION = 0x007F
X87_EXTENDED_PRECISION = 0x037F

totals = {"scenarios": 0, "frames": 0, "nan_payloads": 0}
work = tempfile.TemporaryDirectory(prefix="torvane-emu-")


def _run(*args):
    done = subprocess.run([str(NATIVE), *map(str, args)], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"torvane {' '.join(map(str, args))} failed: {done.stderr.strip()}")


def script_of_scenario(path):
    script = Path(work.name) / f"{path.parent.name}-{path.stem}.script.json"
    if not script.exists():
        _run("script", path, "-o", script)
    return json.loads(script.read_text())


def native_replay(name, script):
    script_path = Path(work.name) / f"{name}.native-input.json"
    result_path = Path(work.name) / f"{name}.native.json"
    script_path.write_text(json.dumps(script))
    _run("replay", script_path, "-o", result_path)
    return json.loads(result_path.read_text())


class ReplayTest(unittest.TestCase):
    def assert_same_motion(self, name, script, **module_options):
        native = native_replay(name, script)
        emulated = replay(script, str(DLL), **module_options)
        comparison = Comparison(native, emulated, ("native", "emulated"))
        if comparison.difference:
            self.fail(f"{name}: first difference at {comparison.difference}")
        self.assertGreater(len(native["trace"]), 0, f"{name} steps no frame")
        totals["scenarios"] += 1
        totals["frames"] += len(native["trace"])
        totals["nan_payloads"] += len(comparison.nan_payloads)
        return native

    @classmethod
    def tearDownClass(cls):
        print(f"\nreplayed natively and emulated: {totals['scenarios']} runs, {totals['frames']} frames compared, "
              f"{totals['nan_payloads']} NaN payloads taken as equal", file=sys.stderr)

    def test_the_committed_raw_blocks_are_what_their_table_makes(self):
        for name, fields in raw_blocks.BLOCKS.items():
            with self.subTest(block=name):
                self.assertEqual((raw_blocks.DIRECTORY / f"{name}.block").read_bytes(), encode(fields))

    def test_the_dll_moves_the_same_when_windows_loads_it_elsewhere(self):
        self.assertGreater(load_pe(str(DLL), FOREIGN_BASE).relocations_applied, 0)
        for name in ("control-codes", "save-load"):
            script = script_of_scenario(paths.REPO / "emu" / "scenarios" / f"{name}.json")
            self.assert_same_motion(f"{name}-relocated", script, base=FOREIGN_BASE)

    def test_the_dlls_doubles_do_not_depend_on_the_hosts_x87_precision(self):
        # A host may leave the x87 unit at 24-bit precision; the movement's doubles
        # must still round as doubles.
        for name in ("time-scaling-three", "turning-inputs"):
            script = script_of_scenario(paths.REPO / "emu" / "scenarios" / f"{name}.json")
            for control in (X87_SINGLE_PRECISION, X87_EXTENDED_PRECISION):
                with self.subTest(scenario=name, x87_control=hex(control)):
                    self.assert_same_motion(f"{name}-x87-{control:04x}", script, x87_control=control)


def _scenario_test(path):
    def test(self):
        self.assert_same_motion(f"{path.parent.name}-{path.stem}", script_of_scenario(path))
    return test


def _host_script_test(name, build):
    def test(self):
        self.assert_same_motion(name, build())
    return test


for directory in SCENARIO_DIRECTORIES:
    for scenario in scenario_files(directory):
        setattr(ReplayTest, f"test_{directory.name}_{scenario.stem}", _scenario_test(scenario))
for script_name, builder in host_scripts.SCRIPTS.items():
    setattr(ReplayTest, f"test_host_script_{script_name}", _host_script_test(script_name, builder))


if __name__ == "__main__":
    unittest.main()
