"""Where the builds put what the emulator runs and compares against."""

import os
from pathlib import Path

from contract import generated

REPO = Path(__file__).resolve().parent.parent


def _first_file(root, name):
    for directory, _dirs, files in os.walk(root):
        if name in files:
            return Path(directory) / name
    return None


def dll_path():
    """Torvane.mvx of the windows preset, or of $TORVANE_MVX."""
    if os.environ.get("TORVANE_MVX"):
        return Path(os.environ["TORVANE_MVX"])
    return _first_file(REPO / "build" / "windows", "Torvane.mvx")


def contract():
    """The contract the DLL was built from: the Python module its build generated
    beside it ($TORVANE_CONTRACT overrides); with no DLL built, the source tree's."""
    if os.environ.get("TORVANE_CONTRACT"):
        return generated.load(os.environ["TORVANE_CONTRACT"])
    dll = dll_path()
    beside = dll.parent / generated.MODULE if dll else None
    return generated.load(beside if beside and beside.exists() else None)


def native_torvane_path():
    """The simulator of the native-release preset, or $TORVANE_NATIVE."""
    if os.environ.get("TORVANE_NATIVE"):
        return Path(os.environ["TORVANE_NATIVE"])
    found = _first_file(REPO / "build" / "native-release", "torvane")
    return found if found and os.access(found, os.X_OK) else None
