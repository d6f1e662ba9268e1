"""A stand-in host in emulated memory: its options, run context and object
records at the host's 32-bit offsets, and its four routines as cdecl hooks
that answer as docs/host-script.md says and log every call."""

import struct

from unicorn import UC_HOOK_MEM_READ, UC_HOOK_MEM_WRITE, UC_MEM_WRITE
from unicorn import x86_const as X

from emu import layout as L
from emu.machine import EmulationError

HOST_BASE = 0x30000000  # the first host; a second one in the same process follows it
HOST_SIZE = 0x10000
OPTIONS_OFFSET = 0x0
CONTEXT_OFFSET = 0x100
OBJECT_OFFSET = 0x1000


def next_random(state):
    return (state * 1664525 + 1013904223) & 0xFFFFFFFF


class PickPolicy:
    """How PickDirection chooses one allowed direction out of a mask."""

    def __init__(self, policy="lowest", seed=0):
        if policy not in ("lowest", "highest", "random"):
            raise ValueError(f"unknown pick policy {policy!r}")
        self.policy = policy
        self.state = seed & 0xFFFFFFFF

    def pick(self, mask):
        if mask == 0:
            return 0
        allowed = [d for d in range(32) if mask >> d & 1]
        if self.policy == "lowest":
            return allowed[0]
        if self.policy == "highest":
            return allowed[-1]
        self.state = next_random(self.state)
        return allowed[(self.state >> 16) % len(allowed)]


class StandInHost:
    def __init__(self, machine, pick=None, bounce=(0, 0), logging=True):
        self.machine = machine
        self.pick_policy = pick or PickPolicy()
        self.bounce = bounce
        self.logging = logging   # off, a long run keeps no log
        self.calls = []          # {"routine", "args", "result"} in order
        self.last_report = None  # the code of the latest ReportMotionState
        base = HOST_BASE + HOST_SIZE * sum(1 for region in machine.regions if region[2] == "host")
        machine.map(base, HOST_SIZE, "host")
        self.options = base + OPTIONS_OFFSET
        self.context = base + CONTEXT_OFFSET
        self.object = base + OBJECT_OFFSET
        m = machine
        m.put_u32(self.object + L.OBJECT_CONTEXT, self.context)
        m.put_u32(self.context + L.CONTEXT_OPTIONS, self.options)
        m.put_f64(self.context + L.CONTEXT_TIME_COEFFICIENT, 1.0)
        routines = {
            "ReportMotionState": self._report_motion_state,
            "PickDirection": self._pick_direction,
            "ResolveBouncePosition": self._resolve_bounce_position,
            "FinishMove": self._finish_move,
        }
        for name, handler in routines.items():
            address = m.add_thunk(name, handler, 0)  # cdecl: the caller pops
            m.put_u32(self.context + L.CONTEXT_ROUTINES[name], address)
        self._spans = [(record + offset, record + offset + size, writable)
                       for record, access in ((self.object, L.OBJECT_ACCESS), (self.context, L.CONTEXT_ACCESS),
                                              (self.options, L.OPTIONS_ACCESS))
                       for offset, size, writable in access]
        machine.uc.hook_add(UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE, self._on_record_access,
                            begin=base, end=base + HOST_SIZE - 1)

    def _on_record_access(self, uc, access, address, size, _value, _data):
        """The DLL may read only the host's documented fields, and write only
        the object's position, player, direction and speed."""
        writing = access == UC_MEM_WRITE
        for start, end, writable in self._spans:
            if start <= address and address + size <= end and (writable or not writing):
                return
        eip = uc.reg_read(X.UC_X86_REG_EIP)
        raise EmulationError(f"the DLL {'wrote' if writing else 'read'} {size} bytes of the host's records at "
                             f"{self._describe(address)} (eip {eip:#x}), which are not its to touch")

    def _describe(self, address):
        for name, record, size in (("object", self.object, L.OBJECT_SIZE), ("context", self.context, L.CONTEXT_SIZE),
                                   ("options", self.options, L.OPTIONS_SIZE)):
            if record <= address < record + size:
                return f"{name}+{address - record:#x}"
        return f"{address:#x}"

    # The host's records ---------------------------------------------------

    def set_field(self, name, value):
        self.machine.put_u32(self.object + L.OBJECT_FIELDS[name], value)

    def field(self, name):
        return self.machine.i32(self.object + L.OBJECT_FIELDS[name])

    def fields(self):
        """Every field of the object, in host-script order, read at once."""
        first = min(L.OBJECT_FIELDS.values())
        span = self.machine.read(self.object + first, max(L.OBJECT_FIELDS.values()) + 4 - first)
        return [struct.unpack_from("<i", span, offset - first)[0] for offset in L.OBJECT_FIELDS.values()]

    def set_input(self, player, bits):
        if not 0 <= player < L.CONTEXT_PLAYERS:
            raise ValueError(f"the host keeps input for players 0..{L.CONTEXT_PLAYERS - 1}, not {player}")
        self.machine.write(self.context + L.CONTEXT_INPUT + player, bytes([bits & 0xFF]))

    def set_time_scaling(self, on, coefficient_bits):
        flags_at = self.options + L.OPTIONS_FLAGS
        flags = self.machine.u32(flags_at)
        flags = flags | L.OPTION_TIME_SCALED if on else flags & ~L.OPTION_TIME_SCALED
        self.machine.put_u32(flags_at, flags)
        self.machine.write(self.context + L.CONTEXT_TIME_COEFFICIENT, struct.pack("<Q", coefficient_bits))

    # The routines ---------------------------------------------------------

    def _log(self, routine, args, result):
        if self.logging:
            self.calls.append({"routine": routine, "args": args, "result": result})

    def _check_object(self, routine):
        passed = self.machine.arg(0)
        if passed != self.object:
            raise EmulationError(f"{routine} got object {passed:#x}, not the host's {self.object:#x}")

    def _report_motion_state(self, m):
        self._check_object("ReportMotionState")
        code = m.arg_i32(1)
        self.last_report = code
        self._log("ReportMotionState", [code], 0)
        return 0

    def _pick_direction(self, m):
        self._check_object("PickDirection")
        mask = m.arg(1)
        direction = self.pick_policy.pick(mask)
        self._log("PickDirection", [m.arg_i32(1)], direction)
        return direction

    def _resolve_bounce_position(self, m):
        self._check_object("ResolveBouncePosition")
        values = [m.arg_i32(i) for i in range(1, 7)]
        out_x_at, out_y_at = m.arg(7), m.arg(8)
        held = [m.i32(out_x_at), m.i32(out_y_at)]
        self._log("ResolveBouncePosition", values + held, 0)
        m.put_u32(out_x_at, self.bounce[0])
        m.put_u32(out_y_at, self.bounce[1])
        return 0

    def _finish_move(self, m):
        self._check_object("FinishMove")
        self._log("FinishMove", [], 0)
        return 0
