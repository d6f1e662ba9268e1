"""The settings and value objects of the real binary, reached only through their
vtable slot numbers with the host's thiscall convention."""

import struct
import unittest

from emu import layout as L
from emu.settings_block import encode
from emu.tests.support import live_instance, load

DEFAULTS = L.CONTRACT.SETTINGS_DEFAULTS


def block(version=0, **fields):
    return encode(fields, version)


class SettingsSlotsTest(unittest.TestCase):
    def test_every_slot_pops_its_arguments_and_the_plain_ones_answer_constants(self):
        # The runner checks after every call that the callee popped exactly the
        # arguments of its slot, so a wrong arity fails here.
        constants = {1: None, 4: 0, 7: 1, 8: None, 9: None, 11: None, 12: 0, 13: None, 14: 1, 15: 0, 16: 0,
                     17: None, 21: 0, 24: 1}
        settings = load().create_settings()
        for name, (slot, arity) in L.SETTINGS_SLOTS.items():
            if slot not in constants:
                continue
            with self.subTest(slot=slot):
                answer = settings.call_slot(slot, *[7] * arity)
                if constants[slot] is not None:
                    self.assertEqual(answer, constants[slot], name)

    def test_defaults_as_the_slots_report_them(self):
        settings = load().create_settings()
        self.assertEqual(settings.call("GetPlayer"), 1)
        self.assertEqual(settings.call("InitialDirections"), 0x100)

    def test_load_block_refuses_a_wrong_size_or_version_and_keeps_the_defaults(self):
        module = load()
        fresh = module.create_settings()
        for name, data, size in (("40 bytes", block(thrustPower=99)[:40], 40),
                                 ("42 bytes", block(thrustPower=99) + b"\0", 42),
                                 ("version 1", block(1, thrustPower=99), 41),
                                 ("version 0x80", block(0x80, thrustPower=99), 41)):
            with self.subTest(name):
                settings = module.create_settings()
                self.assertEqual(settings.call("LoadBlock", module.scratch(data), size, 0), 0)
                self.assertEqual(settings.call("IsSame", fresh.address), 1)

    def test_load_block_does_not_read_data_of_the_wrong_size(self):
        settings = load().create_settings()
        unmapped = 0x00000010  # any read of it would fault the emulated CPU
        for size in (0, 40, 42, -41):
            self.assertEqual(settings.call("LoadBlock", unmapped, size, 0), 0)

    def test_load_block_reaches_every_field_of_a_new_instance(self):
        raw = block(thrustPower=0xFFFFFFFF, rotationSpeed=-1, initialSpeed=300, initialDirections=1 << 5,
                    deceleration=0x80000000, gravityStrength=-7, gravityDirections=1 << 31, player=6,
                    thrusterButton=2, trailingValue=0x55AA55AA)
        module, host, settings, instance = live_instance(block=raw)
        self.assertEqual(settings.call("GetPlayer"), 7)
        self.assertEqual(settings.call("InitialDirections"), 1 << 5)
        self.assertEqual(host.field("player"), 6)
        self.assertEqual(host.field("speed"), 300, "the initial speed is not capped")
        self.assertEqual(host.field("direction"), 5)
        self.assertEqual(instance.field("thrust"), 4294967295.0)
        self.assertEqual(instance.field("deceleration"), 2147483648.0)
        self.assertEqual(instance.field("rotationSpeed"), -1)
        self.assertEqual(instance.field("gravityStrength"), -7)
        self.assertEqual(instance.field("gravityDirection"), 31)
        self.assertEqual(instance.field("thrusterButton"), 2)
        self.assertEqual(host.calls[1]["args"], [-(1 << 31)], "the gravity mask reaches the host whole")

    def test_a_block_written_out_byte_by_byte(self):
        # The layout stated independently of the contract's table: thrust power at
        # byte 1, the initial directions at 13, the player at 29.
        raw = bytearray(41)
        raw[1:5] = (33).to_bytes(4, "little")
        raw[13:17] = (1 << 5).to_bytes(4, "little")
        raw[29:33] = (2).to_bytes(4, "little")
        module, host, settings, instance = live_instance(block=bytes(raw))
        self.assertEqual(settings.call("GetPlayer"), 3)
        self.assertEqual(settings.call("InitialDirections"), 1 << 5)
        self.assertEqual(instance.call("QueryThrust", host.object), 33)

    def test_is_same_sees_each_of_the_ten_fields(self):
        module = load()
        base = module.create_settings()
        self.assertEqual(base.call("IsSame", base.clone().address), 1)
        for name in DEFAULTS:
            with self.subTest(field=name):
                other = module.create_settings()
                self.assertEqual(other.load_block(block(**{name: DEFAULTS[name] + 1})), 1)
                self.assertEqual(base.call("IsSame", other.address), 0)
                self.assertEqual(other.call("IsSame", other.clone().address), 1, "a clone copies it")

    def test_supports_action_reads_the_low_sixteen_bits_only(self):
        settings = load().create_settings()
        supported = [0x0400, 0x0500, 0x0600, 0x0800, 0x0900, 0x0A00, 0x2B00, 0x2C00, 0x2F00]
        cases = [(code, 1) for code in supported] + [
            (0x0700, 0), (0, 0), (0x0401, 0), (0x2D00, 0), (0x8400, 0),
            (0x10400, 1), (0xFFFF2F00, 1), (0x7FFF0A00, 1)]
        for code, answer in cases:
            with self.subTest(code=hex(code)):
                self.assertEqual(settings.call("SupportsAction", code), answer)

    def test_player_is_one_based_outside_and_zero_based_inside(self):
        for given, reported, stored in ((3, 3, 2), (1, 1, 0), (0, 0, -1), (-(1 << 31), -(1 << 31), 0x7FFFFFFF)):
            with self.subTest(player=given):
                module = load()
                settings = module.create_settings()
                settings.call("SetPlayer", given)
                self.assertEqual(settings.call_i32("GetPlayer"), reported)
                _, host, _, _ = live_instance(module, settings=settings)
                self.assertEqual(host.field("player"), stored)


class ValueSlotsTest(unittest.TestCase):
    def test_new_values_hold_zero_whatever_the_arguments(self):
        settings = load().create_settings()
        for a, b in ((0, 0), (5, 9), (-1, 0x7FFFFFFF)):
            value = settings.new_value(a, b)
            self.assertEqual(value.held(), 0)
            self.assertEqual(value.call("Tag"), 0x44575244)
            self.assertEqual(struct.pack(">I", value.call("Tag")), b"DWRD")

    def test_clone_and_is_same_compare_the_held_value(self):
        module = load()
        value = module.create_settings().new_value()
        clone_address = value.call("Clone")
        self.assertNotEqual(clone_address, 0)
        self.assertNotEqual(clone_address, value.address)
        self.assertEqual(value.call("IsSame", clone_address), 1)
        module.machine.put_u32(clone_address + L.INTEGER_VALUE_HELD, 42)
        self.assertEqual(value.call("IsSame", clone_address), 0)


if __name__ == "__main__":
    unittest.main()
