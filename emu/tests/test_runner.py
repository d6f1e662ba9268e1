"""The emulator's own promises: it refuses what it cannot stand in for, it
notices a callee that breaks its calling convention, and its Windows stand-ins
behave as Windows documents."""

import shutil
import struct
import tempfile
import unittest
from pathlib import Path
from unittest import mock

from emu.file_table import FileTable
from emu.heap import HeapError
from emu.host import StandInHost
from emu.machine import THUNK_BASE, EmulationError, Machine
from emu.tests.support import DLL, load

CODE_AT = 0x00300000


def run_code(machine, code):
    """Calls a few bytes of machine code (cdecl, no arguments), each snippet at
    an address of its own: the emulator keeps code it has translated."""
    if machine.region_of(CODE_AT) is None:
        machine.map(CODE_AT, 0x1000, "test code")
        machine.snippets = 0
    address = CODE_AT + 0x40 * machine.snippets
    machine.snippets += 1
    machine.write(address, code)
    return machine.call(address, [], "cdecl", label="test code")


class ImportBindingTest(unittest.TestCase):
    def test_an_import_without_a_stand_in_is_refused_by_name(self):
        with tempfile.TemporaryDirectory() as directory:
            copy = Path(directory) / "renamed.mvx"
            shutil.copy(DLL, copy)
            data = copy.read_bytes()
            self.assertEqual(data.count(b"\0LoadIconA\0"), 1)
            copy.write_bytes(data.replace(b"\0LoadIconA\0", b"\0LoadIconZ\0"))
            with self.assertRaisesRegex(EmulationError, r"(?i)user32\.dll!LoadIconZ"):
                load_path(copy)


def load_path(path):
    from emu.module import LoadedModule
    return LoadedModule(str(path))


class CallChecksTest(unittest.TestCase):
    def test_a_cdecl_export_called_as_stdcall_is_caught(self):
        module = load()
        address = module.image.address(module.image.exports["GetMvtID"])
        with self.assertRaisesRegex(EmulationError, "esp"):
            module.machine.call(address, [0], "stdcall", label="GetMvtID as stdcall")

    def test_a_clobbered_callee_saved_register_is_caught(self):
        machine = Machine()
        with self.assertRaisesRegex(EmulationError, "ebx"):
            run_code(machine, b"\xBB\x01\x00\x00\x00\xC3")  # mov ebx, 1; ret

    def test_a_call_that_never_returns_is_stopped(self):
        machine = Machine()
        with mock.patch("emu.machine.CALL_TIME_LIMIT", 0.3):
            with self.assertRaisesRegex(EmulationError, "did not return"):
                run_code(machine, b"\xEB\xFE")  # jmp to itself

    def test_a_value_left_on_the_x87_stack_is_caught(self):
        machine = Machine()
        with self.assertRaisesRegex(EmulationError, "x87"):
            run_code(machine, b"\xD9\xE8\xC3")  # fld1; ret


class HostRecordAccessTest(unittest.TestCase):
    def test_only_the_documented_fields_may_be_touched(self):
        machine = Machine()
        host = StandInHost(machine)
        cases = [  # (code, allowed): mov eax, [address] / mov [address], eax; ret
            (b"\xA1" + struct.pack("<I", host.object + 0xF0) + b"\xC3", True),
            (b"\xA3" + struct.pack("<I", host.object + 0xEC) + b"\xC3", True),
            (b"\xA1" + struct.pack("<I", host.context + 0x440 + 4) + b"\xC3", True),
            (b"\xA0" + struct.pack("<I", host.context + 0x2F) + b"\xC3", True),
            (b"\xA1" + struct.pack("<I", host.object + 0x50) + b"\xC3", False),
            (b"\xA1" + struct.pack("<I", host.context + 0x2D) + b"\xC3", False),   # 4 bytes from input 1
            (b"\xA3" + struct.pack("<I", host.object + 0x104) + b"\xC3", False),   # read-only value
            (b"\xA3" + struct.pack("<I", host.context + 0x3DC) + b"\xC3", False),  # a routine pointer
        ]
        for code, allowed in cases:
            with self.subTest(code=code.hex()):
                if allowed:
                    run_code(machine, code)
                else:
                    with self.assertRaisesRegex(EmulationError, "not its to touch"):
                        run_code(machine, code)


class LoadStringTest(unittest.TestCase):
    """LoadStringA reached through its bound import, as the DLL reaches it."""

    def setUp(self):
        self.module = load()
        self.buffer = self.module.scratch(b"\xEE" * 32)
        self.thunk = next(address for address, entry in self.module.machine.thunks.items()
                          if entry[0] == "LoadStringA")

    def load_string(self, string_id, size, instance=None):
        instance = self.module.image.base if instance is None else instance
        self.module.machine.write(self.buffer, b"\xEE" * 32)
        answer = self.module.machine.call(self.thunk, [instance, string_id, self.buffer, size & 0xFFFFFFFF],
                                          "stdcall", label="LoadStringA")
        return answer, self.module.machine.read(self.buffer, 12)

    def test_copies_truncated_and_terminated(self):
        untouched = b"\xEE" * 12
        cases = [  # (id, size, answer, buffer)
            (1000, 32, 7, b"Torvane\0" + untouched[8:]),
            (1000, 8, 7, b"Torvane\0" + untouched[8:]),
            (1000, 3, 2, b"To\0" + untouched[3:]),
            (1000, 1, 0, b"\0" + untouched[1:]),
            (1025, 32, 9, b"Thruster \0" + untouched[10:]),
            (1102, 32, 0, b"\0" + untouched[1:]),
            (1000, -4, 0, untouched),
        ]
        for string_id, size, answer, buffer in cases:
            with self.subTest(string_id=string_id, size=size):
                self.assertEqual(self.load_string(string_id, size), (answer, buffer))

    def test_size_zero_gives_a_pointer_to_the_resource_itself(self):
        answer, buffer = self.load_string(1000, 0)
        self.assertEqual(answer, 7)
        pointer = struct.unpack("<I", buffer[:4])[0]
        self.assertEqual(self.module.machine.read(pointer, 14).decode("utf-16-le"), "Torvane")
        self.assertEqual(buffer[4:], b"\xEE" * 8)

    def test_another_module_has_no_such_string(self):
        self.assertEqual(self.load_string(1000, 32, instance=0x12340000), (0, b"\0" + b"\xEE" * 11))


class HeapAndFilesTest(unittest.TestCase):
    def test_heap_fails_on_demand_and_refuses_foreign_frees(self):
        module = load()
        heap = module.heap
        first = heap.allocate(24)
        heap.fail_after(1)
        self.assertNotEqual(heap.allocate(8), 0)
        self.assertEqual(heap.allocate(8), 0)
        heap.fail_after(None)
        self.assertNotEqual(heap.allocate(8), 0)
        heap.release(first)
        with self.assertRaises(HeapError):
            heap.release(first)
        with self.assertRaises(HeapError):
            heap.release(THUNK_BASE)

    def test_files_move_at_their_position_and_short_moves_are_short(self):
        files = FileTable()
        handle = files.open("f", truncate=True)
        self.assertEqual(files.write(handle, b"abcdef"), (True, 6))
        files.faults.move_at_most = 2
        self.assertEqual(files.write(handle, b"XYZ"), (True, 2))
        self.assertEqual(bytes(files.contents["f"]), b"abcdefXY")
        reader = files.open("f", truncate=False)
        self.assertEqual(files.read(reader, 5), (True, b"ab"))
        files.faults.move_at_most = None
        self.assertEqual(files.read(reader, 100), (True, b"cdefXY"))
        self.assertEqual(files.read(reader, 100), (True, b""), "end of file: success, nothing moved")
        files.faults.fail_reads = True
        self.assertEqual(files.read(reader, 1), (False, b""))
        self.assertEqual(files.write(12345, b"x"), (False, 0), "an unknown handle fails")
        self.assertEqual(bytes(files.contents[files.handles[files.open("new", truncate=False)].name]), b"")


if __name__ == "__main__":
    unittest.main()
