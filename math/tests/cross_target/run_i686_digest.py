#!/usr/bin/python3
"""Prints MovementMathDigest(count) of math_digest.dll, as 16 hex digits, run on
the emulated i386 that runs Torvane.mvx (emu/; this machine cannot run 32-bit
code itself).
  run_i686_digest.py math_digest.dll COUNT
The DLL has no entry routine and no imports; the function is cdecl, the count on
the stack and the result in edx:eax."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3]))

from unicorn import x86_const as X  # noqa: E402

from emu.module import LoadedModule  # noqa: E402


def main():
    path, count = sys.argv[1], int(sys.argv[2])
    module = LoadedModule(path, attach=False)
    low = module.export("MovementMathDigest", count)
    high = module.machine.uc.reg_read(X.UC_X86_REG_EDX)
    print("%016x" % (high << 32 | low))


if __name__ == "__main__":
    main()
