#!/usr/bin/python3
"""Prints MovementMathDigest(count) of math_digest.dll, as 16 hex digits, run on an
emulated i386 with SSE2 (this machine cannot run 32-bit code itself).
  run_i686_digest.py math_digest.dll COUNT
The DLL has no imports, relocations are not needed at its preferred base, and the
function is cdecl: the count on the stack, the result in edx:eax."""
import struct
import sys

import pefile
from unicorn import UC_ARCH_X86, UC_MODE_32, UC_PROT_ALL, Uc
from unicorn import x86_const as X

PAGE = 0x1000
STACK_TOP = 0x00800000
STACK_SIZE = 0x00100000
RETURN_TRAP = 0x00900000  # a mapped address holding nothing; reaching it ends the call


def round_up(n):
    return (n + PAGE - 1) & ~(PAGE - 1)


def main():
    path, count = sys.argv[1], int(sys.argv[2])
    pe = pefile.PE(path)
    base = pe.OPTIONAL_HEADER.ImageBase
    uc = Uc(UC_ARCH_X86, UC_MODE_32)
    uc.mem_map(base, round_up(pe.OPTIONAL_HEADER.SizeOfImage), UC_PROT_ALL)
    uc.mem_write(base, pe.header)
    for section in pe.sections:
        uc.mem_write(base + section.VirtualAddress, section.get_data())
    uc.mem_map(STACK_TOP - STACK_SIZE, STACK_SIZE, UC_PROT_ALL)
    uc.mem_map(RETURN_TRAP, PAGE, UC_PROT_ALL)

    # SSE as an operating system sets it up: FXSR and SSE exceptions enabled, no
    # x87 emulation, and every SSE exception masked with rounding to nearest.
    uc.reg_write(X.UC_X86_REG_CR0, (uc.reg_read(X.UC_X86_REG_CR0) | 0x2) & ~0x4)
    uc.reg_write(X.UC_X86_REG_CR4, uc.reg_read(X.UC_X86_REG_CR4) | (1 << 9) | (1 << 10))
    uc.reg_write(X.UC_X86_REG_MXCSR, 0x1F80)

    exports = {e.name.decode(): e.address for e in pe.DIRECTORY_ENTRY_EXPORT.symbols}
    entry = base + exports["MovementMathDigest"]
    esp = STACK_TOP - 64
    uc.mem_write(esp, struct.pack("<II", RETURN_TRAP, count))
    uc.reg_write(X.UC_X86_REG_ESP, esp)
    uc.emu_start(entry, RETURN_TRAP)
    digest = uc.reg_read(X.UC_X86_REG_EDX) << 32 | uc.reg_read(X.UC_X86_REG_EAX)
    print("%016x" % digest)


if __name__ == "__main__":
    main()
