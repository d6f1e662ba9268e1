"""Stand-ins for the Windows functions the DLL imports, each with its calling
convention (the Windows API is stdcall: the callee pops its arguments). The
module imports kernel32 (the heap and files) and user32 (strings and icons) and
nothing else: its math is its own. Binding an import this table does not know,
from any DLL, fails, naming it."""

import ctypes
from dataclasses import dataclass

from emu.heap import HANDLE as HEAP_HANDLE
from emu.machine import EmulationError
from emu.pe_image import RT_GROUP_ICON

HEAP_ZERO_MEMORY = 0x08
SYSTEM_ICONS = range(32512, 32519)  # IDI_APPLICATION .. IDI_SHIELD
SYSTEM_ICON_HANDLE_BASE = 0x00010000
MODULE_ICON_HANDLE_BASE = 0x00020000
ANSI_CODE_PAGE = "cp1252"


@dataclass
class StandIn:
    convention: str  # "stdcall"
    arguments: int   # 32-bit stack slots
    handler: object  # handler(win32) -> int or None


def dll_family(dll):
    """An import's DLL as the table names it: "KERNEL32.dll" is kernel32."""
    return dll.lower().removesuffix(".dll")


class Win32:
    """The process around the DLL: its heap, its open files and its modules."""

    def __init__(self, machine, heap, files):
        self.machine = machine
        self.heap = heap
        self.files = files
        self.image = None
        self.calls = []  # (name, 32-bit stack arguments) of every imported function called, in order
        self.last_error = 0

    # KERNEL32 ------------------------------------------------------------

    def GetProcessHeap(self):
        return HEAP_HANDLE

    def HeapAlloc(self):
        heap, flags, size = self.args(3)
        self._check_heap(heap)
        address = self.heap.allocate(size)
        if address and flags & HEAP_ZERO_MEMORY:
            self.machine.write(address, bytes(size))
        return address

    def HeapFree(self):
        heap, _flags, address = self.args(3)
        self._check_heap(heap)
        self.heap.release(address)
        return 1

    def WriteFile(self):
        handle, buffer, count, written_at, overlapped = self.args(5)
        self._check_synchronous("WriteFile", written_at, overlapped)
        ok, moved = self.files.write(handle, self.machine.read(buffer, count))
        self.machine.put_u32(written_at, moved)
        return 1 if ok else 0

    def ReadFile(self):
        handle, buffer, count, read_at, overlapped = self.args(5)
        self._check_synchronous("ReadFile", read_at, overlapped)
        ok, data = self.files.read(handle, count)
        self.machine.write(buffer, data)
        self.machine.put_u32(read_at, len(data))
        return 1 if ok else 0

    # USER32 --------------------------------------------------------------

    def LoadStringA(self):
        """The string `id` of the module `instance`, converted to the ANSI code
        page, copied into a buffer of `size` characters: truncated to size - 1
        characters and always terminated; returns the characters copied. A
        size of 0 stores in the buffer a read-only pointer to the resource's
        own (UTF-16, unterminated) text and returns its length. A string that
        does not exist returns 0 and, where there is room, leaves an empty
        string. A negative size copies nothing and returns 0."""
        instance, string_id, buffer, size = self.args(4)
        size = ctypes.c_int32(size).value
        image = self._module(instance)
        entry = image.string_entry(string_id & 0xFFFF) if image else None
        if size == 0:
            if entry is None:
                return 0
            rva, length = entry
            self.machine.put_u32(buffer, image.address(rva))
            return length
        if size < 0:
            return 0
        if entry is None:
            self.machine.write(buffer, b"\0")
            return 0
        text = image.string(string_id & 0xFFFF).encode(ANSI_CODE_PAGE, errors="replace")
        text = text[: size - 1]
        self.machine.write(buffer, text + b"\0")
        return len(text)

    def LoadIconA(self):
        """A module's icon group by number, or a system icon for a null
        instance; null when there is none. Named icons are not looked up."""
        instance, name = self.args(2)
        if name > 0xFFFF:
            return 0
        if instance == 0:
            return SYSTEM_ICON_HANDLE_BASE + name if name in SYSTEM_ICONS else 0
        image = self._module(instance)
        if image is None or image.find_resource(RT_GROUP_ICON, name) is None:
            return 0
        return MODULE_ICON_HANDLE_BASE + name

    # Binding -------------------------------------------------------------

    TABLE = {
        ("kernel32", "GetProcessHeap"): StandIn("stdcall", 0, GetProcessHeap),
        ("kernel32", "HeapAlloc"): StandIn("stdcall", 3, HeapAlloc),
        ("kernel32", "HeapFree"): StandIn("stdcall", 3, HeapFree),
        ("kernel32", "WriteFile"): StandIn("stdcall", 5, WriteFile),
        ("kernel32", "ReadFile"): StandIn("stdcall", 5, ReadFile),
        ("user32", "LoadStringA"): StandIn("stdcall", 4, LoadStringA),
        ("user32", "LoadIconA"): StandIn("stdcall", 2, LoadIconA),
    }

    def bind(self, image):
        """Writes a stand-in's address into every import slot of the image.
        Raises, naming them all, if any import has no stand-in."""
        unknown = [f"{i.dll}!{i.name}" for i in image.imports if (dll_family(i.dll), i.name) not in self.TABLE]
        if unknown:
            raise EmulationError("imports with no stand-in: " + ", ".join(unknown))
        self.image = image
        for imp in image.imports:
            stand_in = self.TABLE[(dll_family(imp.dll), imp.name)]
            pop = 4 * stand_in.arguments if stand_in.convention == "stdcall" else 0
            address = self.machine.add_thunk(imp.name, self._runner(imp.name, stand_in), pop)
            self.machine.put_u32(image.address(imp.slot_rva), address)

    def _runner(self, name, stand_in):
        def run(_machine):
            self.calls.append((name, tuple(self.args(stand_in.arguments))))
            return stand_in.handler(self)
        return run

    def called(self, name):
        """The arguments of every call to one imported function."""
        return [args for called, args in self.calls if called == name]

    # Helpers -------------------------------------------------------------

    def args(self, count):
        return [self.machine.arg(i) for i in range(count)]

    def _module(self, instance):
        return self.image if self.image is not None and instance == self.image.base else None

    def _check_heap(self, heap):
        if heap != HEAP_HANDLE:
            raise EmulationError(f"heap call on {heap:#x}, which is not the process heap")

    @staticmethod
    def _check_synchronous(name, moved_at, overlapped):
        if overlapped != 0:
            raise EmulationError(f"{name} called with an OVERLAPPED: the handle is synchronous")
        if moved_at == 0:
            raise EmulationError(f"{name} without a byte count location, which Windows requires here")
