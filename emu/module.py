"""Torvane.mvx loaded into an emulated 32-bit process, called as the host calls
it: DllMain (stdcall), the exported functions (cdecl) and the members of the
objects it hands out by vtable slot number (thiscall), never by name."""

import struct

from emu import layout as L
from emu.file_table import FileTable
from emu.heap import Heap
from emu.machine import WINDOWS_X87_CONTROL, EmulationError, Machine, as_i32
from emu.pe_image import load_pe
from emu.win32 import Win32

SCRATCH_BASE = 0x31000000  # the host's own buffers: settings blocks, name buffers
SCRATCH_SIZE = 0x10000

DLL_PROCESS_DETACH = 0
DLL_PROCESS_ATTACH = 1
DLL_THREAD_ATTACH = 2
DLL_THREAD_DETACH = 3


class LoadedModule:
    def __init__(self, path, base=None, x87_control=WINDOWS_X87_CONTROL, attach=True):
        self.machine = Machine(x87_control=x87_control)
        self.heap = Heap(self.machine)
        self.files = FileTable()
        self.win32 = Win32(self.machine, self.heap, self.files)
        self.machine.map(SCRATCH_BASE, SCRATCH_SIZE, "scratch")
        self.image = load_pe(path, base)
        self.machine.map(self.image.base, self.image.size, "image")
        self.machine.write(self.image.base, self.image.memory)
        self.win32.bind(self.image)
        if attach:
            self.dll_main(DLL_PROCESS_ATTACH)

    def dll_main(self, reason, instance=None):
        instance = self.image.base if instance is None else instance
        return self.machine.call(self.image.address(self.image.entry_rva), [instance, reason, 0],
                                 "stdcall", label=f"DllMain(reason {reason})")

    def export(self, name, *args):
        """Calls an exported function (cdecl) by name; returns eax unsigned."""
        rva = self.image.exports.get(name)
        if rva is None:
            raise EmulationError(f"the DLL exports no {name}")
        return self.machine.call(self.image.address(rva), [a & 0xFFFFFFFF for a in args], "cdecl", label=name)

    def slot_target(self, this, slot, label):
        """The address in slot `slot` of the vtable of the object at `this`."""
        vtable = self.machine.u32(this)
        if self.machine.region_of(vtable) != "image":
            raise EmulationError(f"{label}: object {this:#x} has no vtable in the image ({vtable:#x})")
        target = self.machine.u32(vtable + 4 * slot)
        if self.machine.region_of(target) != "image":
            raise EmulationError(f"{label}: slot {slot} points outside the image ({target:#x})")
        return target

    def vtable_call(self, this, slot, args, arity, label):
        if len(args) != arity:
            raise EmulationError(f"{label}: slot {slot} takes {arity} arguments, not {len(args)}")
        target = self.slot_target(this, slot, label)
        return self.machine.call(target, [a & 0xFFFFFFFF for a in args], "thiscall", this=this, label=label)

    def create_settings(self, identifier=L.MOVEMENT_ID):
        address = self.export("CreateMvt", identifier)
        return Settings(self, address) if address else None

    def scratch(self, data, at_offset=0):
        """Puts bytes where the host keeps its own buffers; returns the address."""
        self.machine.write(SCRATCH_BASE + at_offset, data)
        return SCRATCH_BASE + at_offset


class DllObject:
    """An object the DLL handed out, called through its vtable slots."""

    SLOTS = {}

    def __init__(self, module, address):
        self.module = module
        self.address = address

    def call(self, name, *args):
        slot, arity = self.SLOTS[name]
        return self.call_slot(slot, *args, arity=arity, label=f"{type(self).__name__}.{name}")

    def call_slot(self, slot, *args, arity=None, label=None):
        arity = L.slot_arity(self.SLOTS, slot) if arity is None else arity
        return self.module.vtable_call(self.address, slot, list(args), arity,
                                       label or f"{type(self).__name__} slot {slot}")

    def call_i32(self, name, *args):
        return as_i32(self.call(name, *args))


class Settings(DllObject):
    SLOTS = L.SETTINGS_SLOTS

    def load_block(self, block, extra=0):
        at = self.module.scratch(block)
        return self.call("LoadBlock", at, len(block), extra)

    def create_instance(self):
        address = self.call("CreateInstance")
        return Instance(self.module, address) if address else None

    def clone(self):
        address = self.call("Clone")
        return Settings(self.module, address) if address else None

    def new_value(self, a=0, b=0):
        address = self.call("NewValue", a, b)
        return Value(self.module, address) if address else None


class Instance(DllObject):
    SLOTS = L.INSTANCE_SLOTS

    def field(self, name):
        for field_name, offset, fmt in L.INSTANCE_FIELDS:
            if field_name == name:
                return struct.unpack(fmt, self.module.machine.read(self.address + offset, struct.calcsize(fmt)))[0]
        raise KeyError(name)

    def state_record_fields(self):
        """The instance's fields as the saved state record lays them out (all of
        it but the filler): the DLL keeps them in that very layout."""
        return self.module.machine.read(self.address + L.INSTANCE_RECORD_OFFSET, L.STATE_RECORD_FILLER)

    def field_bits(self, name):
        """A double field's bits as 16 lowercase hex digits."""
        for field_name, offset, fmt in L.INSTANCE_FIELDS:
            if field_name == name and fmt == "<d":
                return self.module.machine.read(self.address + offset, 8)[::-1].hex()
        raise KeyError(name)


class Value(DllObject):
    SLOTS = L.VALUE_SLOTS

    def held(self):
        return self.module.machine.i32(self.address + L.INTEGER_VALUE_HELD)
