"""The host's contract as a Python module, for Python code that runs from the
source tree (the emulator, the scripts beside the tests): made from
host_contract.toml by generate.py, the same text the build writes into
BUILD/generated/host_contract.py, or that very file when a caller names one
(the emulator takes the one generated beside the DLL it runs)."""

import importlib.util
import types
from pathlib import Path

from contract import generate

CONTRACT = Path(__file__).resolve().parent / "host_contract.toml"
MODULE = Path("generated") / "host_contract.py"

_loaded = {}


def load(path=None):
    """The generated module at `path`, or, with no path, the module generate.py
    makes of host_contract.toml."""
    key = str(Path(path).resolve()) if path else None
    if key not in _loaded:
        _loaded[key] = _from_file(Path(path)) if path else _from_toml()
    return _loaded[key]


def _from_file(path):
    if not path.exists():
        raise RuntimeError(f"no generated contract at {path}: build its preset first")
    spec = importlib.util.spec_from_file_location("host_contract", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def _from_toml():
    module = types.ModuleType("host_contract")
    module.__file__ = str(CONTRACT)
    exec(compile(generate.python_module(generate.load(CONTRACT)), str(CONTRACT), "exec"), module.__dict__)
    return module
