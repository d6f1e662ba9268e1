"""torvane.exe, the simulator cross-built for 64-bit Windows, run under wine64
against the Linux build of the same sources: every scenario of examples/ and
emu/scenarios/ through sim (CSV and JSON traces, the plot as a picture and as a
page, saved states, summary), explain, inspect and block; tune of every goals
file of examples/ and of goals on the command line, explain of its answer
and of the presets' settings files, alone and side by side; every output
compared byte for byte; paths with drive letters and backslashes; scenario files
with CRLF line ends.

The one difference allowed is a NaN's sign in a trace: which of two NaNs an
operation passes on is the compiler's choice (GCC builds torvane.exe, clang the
Linux torvane), as for the state hash, which counts every NaN as one. The run
prints how many such values it met.

    TORVANE_LINUX=build/native-release/sim/torvane \\
    TORVANE_WINDOWS=build/windows-sim/sim/torvane.exe \\
    /usr/bin/python3 -m unittest tests/release/test_windows_simulator.py
"""
import json
import re
import math
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2]))
from formats.example_files import goals_files, scenario_files, settings_files  # noqa: E402
from wine import Wine  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
LINUX = pathlib.Path(os.environ.get("TORVANE_LINUX", ROOT / "build/native-release/sim/torvane"))
WINDOWS = pathlib.Path(os.environ.get("TORVANE_WINDOWS", ROOT / "build/windows-sim/sim/torvane.exe"))
WORK = ROOT / "build/release-test/windows-simulator"
SCENARIOS = scenario_files(ROOT / "examples") + scenario_files(ROOT / "emu/scenarios")

WORD_SEPARATORS = re.compile(r"[\s,:()\[\]{}]+")

figures = {"runs": 0, "files": 0, "bytes": 0, "nan_signs": {}}


def is_nan_text(text):
    """A NaN as the CSV trace writes it (nan, -nan) or as the JSON one does (hex bits)."""
    if text.strip('"') in ("nan", "-nan"):
        return True
    digits = text.strip('"')
    if len(digits) != 16:
        return False
    try:
        return math.isnan(struct.unpack(">d", bytes.fromhex(digits))[0])
    except ValueError:
        return False


def nan_sign_differences(linux, windows):
    """How many values differ, when each differing value is a NaN on both sides;
    None when anything else differs."""
    words_a, words_b = WORD_SEPARATORS.split(linux.decode()), WORD_SEPARATORS.split(windows.decode())
    if len(words_a) != len(words_b):
        return None
    differing = 0
    for a, b in zip(words_a, words_b):
        if a != b:
            if not (is_nan_text(a) and is_nan_text(b)):
                return None
            differing += 1
    return differing


def run_linux(args, cwd=ROOT):
    ran = subprocess.run([str(LINUX), *args], cwd=cwd, capture_output=True, timeout=120)
    return ran.returncode, ran.stdout, ran.stderr


class WindowsSimulator(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for program in (LINUX, WINDOWS):
            if not program.is_file():
                raise unittest.SkipTest(f"{program} is not built")
        cls.wine = Wine(ROOT / "build/wine")
        cls.wine.start()
        shutil.rmtree(WORK, ignore_errors=True)
        WORK.mkdir(parents=True)

    @classmethod
    def tearDownClass(cls):
        cls.wine.stop()
        nan_signs = figures["nan_signs"]
        nan_text = ", ".join(f"{count} in {name}" for name, count in sorted(nan_signs.items())) or "none"
        print(f"\nwindows simulator: {figures['runs']} runs on each side, {figures['files']} output files "
              f"({figures['bytes']} bytes) compared; NaNs of another sign: {nan_text}", file=sys.stderr)
        for program, args, status in cls.wine.restarts:
            print(f"windows simulator: Wine did not start {program} {' '.join(args)} (status {status}, "
                  "nothing printed); it ran again", file=sys.stderr)

    def run_windows(self, args, cwd=ROOT):
        return self.wine.run(WINDOWS, args, cwd=cwd)

    def both(self, args, cwd=ROOT, windows_args=None):
        """Runs one command line on both builds; the statuses and outputs must match."""
        linux = run_linux(args, cwd)
        windows = self.run_windows(windows_args or args, cwd)
        figures["runs"] += 1
        self.assertEqual(windows[0], linux[0], f"exit status of {args}: {windows[2]!r} / {linux[2]!r}")
        return linux, windows

    def same_file(self, linux_path, windows_path, scenario=""):
        linux, windows = pathlib.Path(linux_path).read_bytes(), pathlib.Path(windows_path).read_bytes()
        figures["files"] += 1
        figures["bytes"] += len(linux)
        if pathlib.Path(linux_path).suffix in (".csv", ".json"):
            self.same_text(linux, windows, scenario, f"{windows_path} differs from {linux_path}")
        else:
            self.assertEqual(linux, windows, f"{windows_path} differs from {linux_path}")

    def same_text(self, linux, windows, scenario, message=None):
        """The same bytes, or the same but for the signs of some NaNs (counted)."""
        if linux == windows:
            return
        nan_signs = nan_sign_differences(linux, windows)
        if nan_signs is None:
            self.assertEqual(windows, linux, message)
        figures["nan_signs"][scenario] = figures["nan_signs"].get(scenario, 0) + nan_signs

    def test_every_scenario_gives_the_same_outputs(self):
        for scenario in SCENARIOS:
            relative = scenario.relative_to(ROOT).as_posix()
            name = f"{scenario.parent.name}-{scenario.stem}"
            with self.subTest(scenario=relative):
                outputs = {}
                for side in ("linux", "windows"):
                    out = WORK / "scenarios" / side
                    out.mkdir(parents=True, exist_ok=True)
                    outputs[side] = out.relative_to(ROOT).as_posix()
                # Relative paths with forward slashes, which both read alike, so that
                # the summaries, which name the files written, are the same bytes.
                for kind in ("csv", "json"):
                    args = ["sim", relative, "--trace", f"OUT/{name}.{kind}"]
                    if kind == "csv":
                        args += ["--plot", f"OUT/{name}.svg", "--states", f"OUT/{name}-states"]
                    else:
                        args += ["--plot", f"OUT/{name}.html"]
                    linux = run_linux([a.replace("OUT", outputs["linux"]) for a in args])
                    windows = self.run_windows([a.replace("OUT", outputs["windows"]) for a in args])
                    figures["runs"] += 1
                    self.assertEqual((windows[0], windows[2]), (linux[0], linux[2]), f"sim {relative} --trace .{kind}")
                    # Windows joins a saved state's name to the --states folder with its own separator.
                    summaries = [windows[1].replace(outputs["windows"].encode(), b"OUT").replace(b"-states\\", b"-states/"),
                                 linux[1].replace(outputs["linux"].encode(), b"OUT")]
                    self.same_text(*summaries, name)
                    self.same_file(ROOT / outputs["linux"] / f"{name}.{kind}", ROOT / outputs["windows"] / f"{name}.{kind}", name)
                for plot in ("svg", "html"):
                    self.same_file(ROOT / outputs["linux"] / f"{name}.{plot}", ROOT / outputs["windows"] / f"{name}.{plot}")
                linux_states = sorted((ROOT / outputs["linux"] / f"{name}-states").glob("*.state"))
                windows_states = sorted((ROOT / outputs["windows"] / f"{name}-states").glob("*.state"))
                self.assertEqual([p.name for p in windows_states], [p.name for p in linux_states])
                for linux_state, windows_state in zip(linux_states, windows_states):
                    self.same_file(linux_state, windows_state)
                    linux, windows = self.both(["inspect", linux_state.relative_to(ROOT).as_posix()])
                    self.assertEqual(windows, linux)

                linux, windows = self.both(["explain", relative])
                self.assertEqual(windows, linux)
                self.check_block(json.loads(scenario.read_text()).get("settings"), name, outputs)

    def check_block(self, settings, name, outputs):
        """The scenario's settings through block, and the block through inspect."""
        if not isinstance(settings, dict):
            return  # the scenario names a block file; inspect reads those in the state checks' way
        source = WORK / "scenarios" / f"{name}.settings.json"
        source.write_text(json.dumps(settings))
        relative_source = source.relative_to(ROOT).as_posix()
        blocks = {side: f"{outputs[side]}/{name}.bin" for side in outputs}
        linux, windows = self.both(["block", relative_source, "-o", blocks["linux"]],
                                   windows_args=["block", relative_source, "-o", blocks["windows"]])
        # Each says what it wrote, under its own name.
        self.assertEqual((windows[0], windows[1].replace(blocks["windows"].encode(), b"BLOCK"), windows[2]),
                         (linux[0], linux[1].replace(blocks["linux"].encode(), b"BLOCK"), linux[2]))
        self.same_file(ROOT / blocks["linux"], ROOT / blocks["windows"])
        linux, windows = self.both(["inspect", blocks["linux"]], windows_args=["inspect", blocks["windows"]])
        self.assertEqual(windows, linux)

    def test_tune_and_explain_give_the_same_answers(self):
        """The tuning searches and measures on the movement in doubles: the same
        settings, figures and words from both builds, and the same files."""
        goals = goals_files(ROOT / "examples")
        command_line = ["--half-turn", "1s", "--gravity", "10", "--climb", "15px/s2", "--sideways", "60px/s2"]
        runs = [[goal.relative_to(ROOT).as_posix()] for goal in goals] + [command_line]
        outputs = {}
        for side in ("linux", "windows"):
            out = WORK / "tune" / side
            out.mkdir(parents=True, exist_ok=True)
            outputs[side] = out.relative_to(ROOT).as_posix()
        for number, run in enumerate(runs):
            with self.subTest(goals=run):
                args = ["tune", *run, "-o", f"OUT/{number}.block", "--settings", f"OUT/{number}.json"]
                linux, windows = self.both([a.replace("OUT", outputs["linux"]) for a in args],
                                           windows_args=[a.replace("OUT", outputs["windows"]) for a in args])
                self.assertEqual(linux[0], 0, linux[2])
                self.assertEqual(windows[1].replace(outputs["windows"].encode(), b"OUT"),
                                 linux[1].replace(outputs["linux"].encode(), b"OUT"))
                for suffix in ("block", "json"):
                    self.same_file(ROOT / outputs["linux"] / f"{number}.{suffix}", ROOT / outputs["windows"] / f"{number}.{suffix}")
                linux, windows = self.both(["explain", f"{outputs['linux']}/{number}.block", "--speed", "90px/s"])
                self.assertEqual(windows, linux)
        presets = [p.relative_to(ROOT).as_posix() for p in settings_files(ROOT / "examples")]
        for preset in presets:
            linux, windows = self.both(["explain", preset])
            self.assertEqual(windows, linux)
        linux, windows = self.both(["explain", presets[0], presets[-1]])
        self.assertEqual(windows, linux)

    def test_drive_letters_and_backslashes(self):
        scenario = ROOT / "examples/bounce-save-load.json"
        linux_out = WORK / "paths-linux"
        linux_out.mkdir(parents=True)
        linux = run_linux(["sim", str(scenario), "--trace", str(linux_out / "t.csv"), "--plot", str(linux_out / "p.svg"),
                           "--states", str(linux_out / "states")])
        self.assertEqual(linux[0], 0, linux[2])

        c_folder, c_name = self.wine.reset_folder("torvane paths/run")
        shutil.copy(scenario, c_folder / "bounce.json")
        z_plot = self.wine.z_path(WORK / "paths-windows.svg")
        args = ["sim", c_name + "\\bounce.json", "--trace", c_name + "\\t.csv", "--plot", z_plot,
                "--states", c_name + "\\out\\states"]
        for attempt in ("new files", "over the files written before"):
            status, out, err = self.run_windows(args)
            self.assertEqual((status, err), (0, b""), attempt)
            self.assertIn(f"wrote {c_name}\\t.csv: 150 frames\n".encode(), out)
            self.assertIn(f"wrote {c_name}\\out\\states\\checkpoint-60.state".encode(), out)
            self.same_file(linux_out / "t.csv", c_folder / "t.csv")
            self.same_file(linux_out / "p.svg", WORK / "paths-windows.svg")
            self.same_file(linux_out / "states/checkpoint-60.state", c_folder / "out/states/checkpoint-60.state")

        # A scenario beside its settings block, named with backslashes from another folder.
        shutil.copytree(ROOT / "emu/scenarios/blocks", c_folder / "blocks")
        shutil.copy(ROOT / "emu/scenarios/extreme-mixed.json", c_folder / "extreme.json")
        status, out, err = self.run_windows(["sim", "run\\extreme.json", "--trace", "run\\extreme.json.csv"],
                                            cwd=c_folder.parent)
        linux = run_linux(["sim", "emu/scenarios/extreme-mixed.json", "--trace", str(linux_out / "extreme.csv")])
        # The block's extreme values draw the same warnings, each naming the scenario as given.
        self.assertEqual((status, err), (0, linux[2].replace(b"emu/scenarios/extreme-mixed.json", b"run\\extreme.json")))
        self.same_file(linux_out / "extreme.csv", c_folder / "extreme.json.csv")

        status, out, _ = self.run_windows(["inspect", c_name + "\\out\\states\\checkpoint-60.state"])
        self.assertEqual(out, run_linux(["inspect", str(linux_out / "states/checkpoint-60.state")])[1])
        # A missing file is named as it was given.
        status, out, err = self.run_windows(["sim", "C:\\no such folder\\x.json"])
        self.assertEqual((status, err), (1, b"torvane: C:\\no such folder\\x.json: no such file\n"))

    def test_a_path_that_starts_with_a_slash_is_a_path(self):
        """On Windows "/games/ship.json" is a path from the current drive's root, not
        a switch: torvane.exe takes only '-' for options. Under wine the current
        drive is Z:, the Linux root, so the Linux absolute paths name the same files."""
        out = WORK / "slash"
        out.mkdir(parents=True, exist_ok=True)
        scenario = str(ROOT / "examples/bounce-save-load.json")
        linux, windows = self.both(["explain", scenario])
        self.assertEqual(windows, linux)
        self.assertEqual(linux[0], 0, linux[2])
        linux, windows = self.both(["sim", scenario, "--trace", str(out / "linux.csv")],
                                   windows_args=["sim", scenario, "--trace", str(out / "windows.csv")])
        self.assertEqual((windows[0], windows[2]), (0, b""))
        self.same_file(out / "linux.csv", out / "windows.csv")
        linux, windows = self.both(["sim", "/frames"])
        self.assertEqual(windows, linux)
        self.assertEqual(linux, (1, b"", b"torvane: /frames: no such file\n"))

    def test_crlf_scenarios_run_as_written_with_lf(self):
        crlf = WORK / "crlf"
        crlf.mkdir(parents=True)
        for scenario in scenario_files(ROOT / "examples"):
            with self.subTest(scenario=scenario.name):
                copy = crlf / scenario.name
                copy.write_bytes(scenario.read_bytes().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))
                status, _, err = self.run_windows(["sim", self.wine.z_path(copy), "--trace", self.wine.z_path(copy) + ".csv"])
                self.assertEqual((status, err), (0, b""))
                linux = run_linux(["sim", str(scenario), "--trace", str(crlf / (scenario.stem + ".lf.csv"))])
                self.assertEqual(linux[0], 0, linux[2])
                self.same_file(crlf / (scenario.stem + ".lf.csv"), crlf / (scenario.name + ".csv"))

    def test_version_is_the_package_version(self):
        version = (ROOT / "VERSION").read_text().strip()
        self.assertEqual(self.both(["--version"])[1], (0, f"torvane {version}\n".encode(), b""))


if __name__ == "__main__":
    unittest.main()
