"""Imports the Python module that the build generates from host_contract.toml
(BUILD/generated/host_contract.py), for Python code that runs from the source
tree: the emulator and the scripts beside the tests."""

import importlib.util
import os
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
MODULE = Path("generated") / "host_contract.py"
# Where to look when no path is given: the Windows build first, as the emulator
# runs the module that build made.
PRESETS = ("windows", "native", "native-release", "wasm", "sanitize", "fuzz", "bench")

_loaded = {}


def default_path():
    """$TORVANE_CONTRACT, or the generated module of the first preset that has one."""
    if os.environ.get("TORVANE_CONTRACT"):
        return Path(os.environ["TORVANE_CONTRACT"])
    for preset in PRESETS:
        candidate = REPO / "build" / preset / MODULE
        if candidate.exists():
            return candidate
    return None


def load(path=None):
    """The generated module at `path` (default: default_path())."""
    path = Path(path) if path else default_path()
    if path is None or not path.exists():
        raise RuntimeError("no generated host_contract.py: build a preset first "
                           "(cmake --preset windows && cmake --build --preset windows) or set TORVANE_CONTRACT")
    key = str(path.resolve())
    if key not in _loaded:
        spec = importlib.util.spec_from_file_location("host_contract", path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        _loaded[key] = module
    return _loaded[key]
