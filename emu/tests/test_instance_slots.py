"""A live instance of the real binary driven through its vtable slots: the
arity of every slot, the layout the emulator reads, and saving and loading the
state record through the emulated file API."""

import struct
import unittest

from emu import layout as L
from emu.tests.support import live_instance

SAVE = L.CONTROL_CODES["SaveState"]
LOAD = L.CONTROL_CODES["LoadState"]


def moved_instance():
    """An instance with every saved field away from its initial value."""
    module, host, settings, instance = live_instance()
    host.set_input(0, 0x01 | 0x04)  # thrust and turn left
    for _ in range(13):
        instance.call("StepFrame", host.object)
    for code, value in ((3, 17), (6, 20), (9, 0), (7, 0), (8, 0)):
        instance.call("ControlEntry", host.object, code, value)
    instance.call("Halt", host.object, 0)
    return module, host, instance


def instance_bytes(module, instance):
    return module.machine.read(instance.address, 0x70)


class InstanceSlotsTest(unittest.TestCase):
    def test_every_slot_pops_its_arguments_and_the_plain_ones_answer_constants(self):
        module, host, _, instance = live_instance()
        constants = {3: 1, 20: 0}
        for name, (slot, arity) in sorted(L.INSTANCE_SLOTS.items(), key=lambda item: item[1]):
            if slot in (1, 2):
                continue
            with self.subTest(slot=slot, name=name):
                args = [host.object] + [99] * (arity - 1) if arity else []
                answer = instance.call_slot(slot, *args)
                if slot in constants:
                    self.assertEqual(answer, constants[slot])

    def test_unnamed_setters_change_nothing(self):
        module, host, instance = moved_instance()
        before = instance_bytes(module, instance)
        for slot in (13, 15, 18):
            instance.call_slot(slot, host.object, 123)
        instance.call_slot(20, host.object, 1, 2)
        self.assertEqual(instance_bytes(module, instance), before)

    def test_the_saved_record_matches_the_instance_layout_the_emulator_reads(self):
        module, host, instance = moved_instance()
        handle = module.files.open("state", truncate=True)
        self.assertEqual(instance.call("ControlEntry", host.object, SAVE, handle), 1)
        record = bytes(module.files.contents["state"])
        self.assertEqual(len(record), L.STATE_RECORD_SIZE)
        for name, offset, fmt in L.STATE_RECORD_FIELDS:
            with self.subTest(field=name):
                saved = record[offset:offset + struct.calcsize(fmt)]
                self.assertEqual(struct.unpack(fmt, saved)[0], instance.field(name))
        self.assertEqual(record[L.STATE_RECORD_FILLER:], bytes(4))
        (write,) = module.win32.called("WriteFile")
        self.assertEqual((write[0], write[2], write[4]), (handle, L.STATE_RECORD_SIZE, 0), "one synchronous write")

    def test_records_are_written_and_read_at_the_files_current_position(self):
        module, host, instance = moved_instance()
        handle = module.files.open("two", truncate=True)
        instance.call("ControlEntry", host.object, SAVE, handle)
        first = instance_bytes(module, instance)
        instance.call("StepFrame", host.object)
        instance.call("Resume", host.object)
        instance.call("StepFrame", host.object)
        instance.call("ControlEntry", host.object, SAVE, handle)
        second = instance_bytes(module, instance)
        self.assertEqual(len(module.files.contents["two"]), 2 * L.STATE_RECORD_SIZE)
        self.assertNotEqual(first, second)
        reading = module.files.open("two", truncate=False)
        self.assertEqual(instance.call("ControlEntry", host.object, LOAD, reading), 1)
        self.assertEqual(instance_bytes(module, instance), first)
        self.assertEqual(instance.call("ControlEntry", host.object, LOAD, reading), 1)
        self.assertEqual(instance_bytes(module, instance), second)

    def test_a_load_replaces_the_state_and_leaves_the_host_object_alone(self):
        module, host, instance = moved_instance()
        handle = module.files.open("state", truncate=True)
        instance.call("ControlEntry", host.object, SAVE, handle)
        saved = instance_bytes(module, instance)
        _, other_host, _, other = live_instance(module)
        other_host_bytes = module.machine.read(other_host.object, L.OBJECT_SIZE)
        reading = module.files.open("state", truncate=False)
        self.assertEqual(other.call("ControlEntry", other_host.object, LOAD, reading), 1)
        loaded = instance_bytes(module, other)
        self.assertEqual(loaded[8:0x6C], saved[8:0x6C], "all seventeen fields")
        self.assertEqual(module.machine.read(other_host.object, L.OBJECT_SIZE), other_host_bytes)

    def test_failed_reads_and_writes(self):
        cases = [  # (fault, code, expected result, instance unchanged)
            ("fail_writes", SAVE, 0, True),
            ("fail_reads", LOAD, 0, True),
        ]
        for fault, code, expected, unchanged in cases:
            with self.subTest(fault=fault):
                module, host, instance = moved_instance()
                handle = module.files.open("state", truncate=True)
                instance.call("ControlEntry", host.object, SAVE, handle)
                handle = module.files.open("state", truncate=code == SAVE)
                before = instance_bytes(module, instance)
                setattr(module.files.faults, fault, True)
                self.assertEqual(instance.call("ControlEntry", host.object, code, handle), expected)
                self.assertEqual(instance_bytes(module, instance) == before, unchanged)

    def test_a_short_read_leaves_the_instance_as_it_was(self):
        # What a short record does is the module's choice; it chose to refuse it.
        for size in (0, 1, 103):
            with self.subTest(bytes=size):
                module, host, instance = moved_instance()
                module.files.contents["short"] = bytearray(b"\x11" * size)
                before = instance_bytes(module, instance)
                handle = module.files.open("short", truncate=False)
                self.assertEqual(instance.call("ControlEntry", host.object, LOAD, handle), 0)
                self.assertEqual(instance_bytes(module, instance), before)

    def test_a_short_write_is_reported_as_a_failure(self):
        # A record that did not wholly reach the file is not a save: a truncated
        # record must not be mistaken for a good one.
        module, host, instance = moved_instance()
        module.files.faults.move_at_most = 50
        handle = module.files.open("short", truncate=True)
        self.assertEqual(instance.call("ControlEntry", host.object, SAVE, handle), 0)
        self.assertEqual(len(module.files.contents["short"]), 50)

if __name__ == "__main__":
    unittest.main()
