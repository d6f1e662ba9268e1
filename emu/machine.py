"""An emulated i386 machine in 32-bit protected mode with flat memory, set up as
a 32-bit Windows process would be on entry to a DLL, and the calling
conventions a host uses to call into the DLL or the DLL uses to call out.

Calls out of the DLL land on thunks: each is one `ret` (cdecl) or `ret N`
(stdcall, thiscall) instruction in a page of its own, and a code hook runs the
Python stand-in just before that instruction, so the real instruction pops what
its convention says."""

import struct
import threading
import time

from unicorn import UC_ARCH_X86, UC_HOOK_CODE, UC_MODE_32, UC_PROT_ALL, Uc, UcError
from unicorn import x86_const as X

PAGE = 0x1000

STACK_BASE = 0x00100000
STACK_SIZE = 0x00100000
THUNK_BASE = 0x7F000000
THUNK_SIZE = 0x00010000
THUNK_STRIDE = 16

# The x87 control word a Windows process starts with: all exceptions masked,
# 53-bit precision, round to nearest.
WINDOWS_X87_CONTROL = 0x027F
WINDOWS_MXCSR = 0x1F80
CR0_MP = 1 << 1
CR0_EM = 1 << 2
CR4_OSFXSR = 1 << 9
CR4_OSXMMEXCPT = 1 << 10

CALLEE_SAVED = {"ebx": X.UC_X86_REG_EBX, "esi": X.UC_X86_REG_ESI, "edi": X.UC_X86_REG_EDI, "ebp": X.UC_X86_REG_EBP}

# How long one call into the DLL may run before it is taken as hung (seconds).
CALL_TIME_LIMIT = 20.0


class EmulationError(Exception):
    pass


def _align(value, to=PAGE):
    return (value + to - 1) & ~(to - 1)


class _Watchdog:
    """Stops an emulation that runs past its deadline. One thread for the whole
    process: unicorn's own time limit starts a thread per call, which would
    cost more than the frame it guards."""

    def __init__(self):
        self._lock = threading.Lock()
        self._deadlines = {}  # Uc -> monotonic deadline
        self._thread = None

    def watch(self, uc, seconds):
        with self._lock:
            self._deadlines[uc] = time.monotonic() + seconds
            if self._thread is None:
                self._thread = threading.Thread(target=self._run, name="emulation watchdog", daemon=True)
                self._thread.start()

    def release(self, uc):
        with self._lock:
            self._deadlines.pop(uc, None)

    def _run(self):
        while True:
            time.sleep(0.25)
            now = time.monotonic()
            with self._lock:
                late = [uc for uc, deadline in self._deadlines.items() if deadline < now]
            for uc in late:
                uc.emu_stop()


_watchdog = _Watchdog()


class Machine:
    def __init__(self, x87_control=WINDOWS_X87_CONTROL):
        self.uc = Uc(UC_ARCH_X86, UC_MODE_32)
        self.regions = []  # (start, size, name)
        self.thunks = {}   # address -> (name, handler, pop_bytes)
        self._next_thunk = THUNK_BASE
        self.map(STACK_BASE, STACK_SIZE, "stack")
        self.map(THUNK_BASE, THUNK_SIZE, "thunks")
        self.uc.hook_add(UC_HOOK_CODE, self._on_thunk, begin=THUNK_BASE, end=THUNK_BASE + THUNK_SIZE - 1)
        self.return_trap = self._thunk_slot()  # where every call from outside returns to
        self.uc.mem_write(self.return_trap, b"\xF4")  # hlt, never executed: emulation stops first
        self.calls_in = 0
        self._init_cpu(x87_control)

    # Memory -------------------------------------------------------------

    def map(self, start, size, name):
        size = _align(size)
        self.uc.mem_map(start, size, UC_PROT_ALL)
        self.regions.append((start, size, name))

    def region_of(self, address):
        for start, size, name in self.regions:
            if start <= address < start + size:
                return name
        return None

    def read(self, address, size):
        return bytes(self.uc.mem_read(address, size))

    def write(self, address, data):
        self.uc.mem_write(address, bytes(data))

    def u32(self, address):
        return struct.unpack("<I", self.read(address, 4))[0]

    def i32(self, address):
        return struct.unpack("<i", self.read(address, 4))[0]

    def put_u32(self, address, value):
        self.write(address, struct.pack("<I", value & 0xFFFFFFFF))

    def f64(self, address):
        return struct.unpack("<d", self.read(address, 8))[0]

    def put_f64(self, address, value):
        self.write(address, struct.pack("<d", value))

    def cstring(self, address, limit=4096):
        data = self.read(address, limit)
        end = data.find(b"\0")
        return data if end < 0 else data[:end]

    # CPU state ----------------------------------------------------------

    def _init_cpu(self, x87_control):
        uc = self.uc
        # SSE on (the OS enables FXSR and SSE exceptions), x87 present.
        uc.reg_write(X.UC_X86_REG_CR0, (uc.reg_read(X.UC_X86_REG_CR0) | CR0_MP) & ~CR0_EM)
        uc.reg_write(X.UC_X86_REG_CR4, uc.reg_read(X.UC_X86_REG_CR4) | CR4_OSFXSR | CR4_OSXMMEXCPT)
        uc.reg_write(X.UC_X86_REG_MXCSR, WINDOWS_MXCSR)
        # An empty x87 stack with the process's control word, as after FNINIT
        # and FLDCW: run the instructions rather than poke the registers.
        stub = self._thunk_slot()
        control = self._thunk_slot()
        self.write(control, struct.pack("<H", x87_control))
        self.write(stub, b"\xDB\xE3" + b"\xD9\x2D" + struct.pack("<I", control))  # fninit; fldcw [control]
        uc.emu_start(stub, stub + 8)
        uc.reg_write(X.UC_X86_REG_ESP, STACK_BASE + STACK_SIZE - 16)

    def x87_depth(self):
        """How many x87 registers are in use."""
        tags = self.uc.reg_read(X.UC_X86_REG_FPTAG)
        return sum(1 for i in range(8) if (tags >> (2 * i)) & 3 != 3)

    # Calls out of the DLL -----------------------------------------------

    def _thunk_slot(self):
        address = self._next_thunk
        if address + THUNK_STRIDE > THUNK_BASE + THUNK_SIZE:
            raise EmulationError("out of thunk space")
        self._next_thunk += THUNK_STRIDE
        return address

    def add_thunk(self, name, handler, pop_bytes):
        """An address that, when called, runs handler(machine) and returns
        popping `pop_bytes` of arguments. The handler's result goes to eax;
        None leaves eax as it is."""
        address = self._thunk_slot()
        code = b"\xC3" if pop_bytes == 0 else b"\xC2" + struct.pack("<H", pop_bytes)
        self.write(address, code)
        self.thunks[address] = (name, handler, pop_bytes)
        return address

    def thunk_name(self, address):
        entry = self.thunks.get(address)
        return entry[0] if entry else None

    def arg(self, index):
        """The index-th 32-bit stack argument of the call being handled."""
        return self.u32(self.uc.reg_read(X.UC_X86_REG_ESP) + 4 + 4 * index)

    def arg_i32(self, index):
        return struct.unpack("<i", struct.pack("<I", self.arg(index)))[0]

    def _on_thunk(self, uc, address, size, _):
        entry = self.thunks.get(address)
        if entry is None:
            return  # the return trap, or a setup stub
        name, handler, _pop = entry
        result = handler(self)
        if result is not None:
            uc.reg_write(X.UC_X86_REG_EAX, result & 0xFFFFFFFF)

    # Calls into the DLL -------------------------------------------------

    def call(self, address, args=(), convention="cdecl", this=None, label=None):
        """Calls `address` as a 32-bit caller would and returns eax (unsigned).

        cdecl: the caller pops the arguments; stdcall and thiscall: the callee
        does (thiscall passes `this` in ecx). Afterwards the stack pointer and
        the callee-saved registers must be as the convention promises, and the
        x87 stack as empty as before."""
        uc = self.uc
        label = label or f"{address:#x}"
        top = STACK_BASE + STACK_SIZE - 64
        esp = top - 4 * len(args)
        for i, value in enumerate(args):
            self.put_u32(esp + 4 * i, value)
        esp -= 4
        self.put_u32(esp, self.return_trap)
        uc.reg_write(X.UC_X86_REG_ESP, esp)
        if convention == "thiscall":
            uc.reg_write(X.UC_X86_REG_ECX, this & 0xFFFFFFFF)
        canaries = {}
        for i, (name, reg) in enumerate(CALLEE_SAVED.items()):
            canaries[name] = 0x5A5A0000 + i
            uc.reg_write(reg, canaries[name])
        depth = self.x87_depth()
        self.calls_in += 1
        _watchdog.watch(uc, CALL_TIME_LIMIT)
        try:
            uc.emu_start(address, self.return_trap)
        except UcError as error:
            eip = uc.reg_read(X.UC_X86_REG_EIP)
            raise EmulationError(f"{label}: {error} at eip {eip:#x} ({self.region_of(eip) or 'unmapped'})") from None
        finally:
            _watchdog.release(uc)
        eip = uc.reg_read(X.UC_X86_REG_EIP)
        if eip != self.return_trap:
            raise EmulationError(f"{label}: did not return within {CALL_TIME_LIMIT:g} s (stopped at {eip:#x})")
        expected = top if convention in ("stdcall", "thiscall") else esp + 4
        actual = uc.reg_read(X.UC_X86_REG_ESP)
        if actual != expected:
            raise EmulationError(f"{label}: returned with esp {actual - expected:+d} bytes off what "
                                 f"{convention} with {len(args)} arguments leaves")
        for name, reg in CALLEE_SAVED.items():
            if uc.reg_read(reg) != canaries[name]:
                raise EmulationError(f"{label}: did not preserve {name}")
        if self.x87_depth() != depth:
            raise EmulationError(f"{label}: left the x87 stack {self.x87_depth() - depth:+d} deep")
        return uc.reg_read(X.UC_X86_REG_EAX)


def as_i32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value

