"""The entry routine and the five exports of the real binary, called as the host
calls them."""

import struct
import unittest

from emu import layout as L
from emu.module import DLL_PROCESS_ATTACH, Value
from emu.pe_image import RT_GROUP_ICON, Resource
from emu.tests.support import load

FILL = 0xEE
BUFFER_SIZE = 16


class ExportsTest(unittest.TestCase):
    def test_exports_are_named_at_ordinals_two_to_six(self):
        module = load()
        self.assertEqual(module.image.export_ordinals, L.EXPORT_ORDINALS)

    def test_dll_main_answers_one_for_every_reason_and_only_attach_keeps_the_handle(self):
        module = load(attach=False)
        settings = module.create_settings()
        self.assertEqual(settings.call("ModuleHandle"), 0, "no handle before process attach")
        stranger = 0x12340000
        calls_before = len(module.win32.calls)
        for reason, handle_after in ((0, 0), (2, 0), (3, 0), (1, module.image.base),
                                     (0, module.image.base), (2, module.image.base), (3, module.image.base)):
            with self.subTest(reason=reason):
                instance = module.image.base if reason == DLL_PROCESS_ATTACH else stranger
                self.assertEqual(module.dll_main(reason, instance), 1)
                self.assertEqual(settings.call("ModuleHandle"), handle_after)
        self.assertEqual(len(module.win32.calls), calls_before, "DllMain calls nothing")

    def test_one_movement_with_its_identifier_at_index_zero_only(self):
        module = load()
        self.assertEqual(module.export("GetNumberOfMvts"), 1)
        for index, identifier in ((0, L.MOVEMENT_ID), (1, 0), (-1, 0), (0x10000, 0)):
            with self.subTest(index=index):
                self.assertEqual(module.export("GetMvtID", index), identifier)
        self.assertEqual(struct.pack("<I", module.export("GetMvtID", 0)), b"TVN1")

    def _name(self, module, index, size):
        buffer = module.scratch(bytes([FILL]) * BUFFER_SIZE)
        module.export("GetMvtName", index, buffer, size)
        return module.machine.read(buffer, BUFFER_SIZE)

    def test_name_is_cut_to_the_buffer_and_terminated(self):
        module = load()
        untouched = bytes([FILL]) * BUFFER_SIZE
        cases = [  # (index, size, buffer afterwards)
            (0, 16, b"Torvane\0" + untouched[8:]),
            (0, 8, b"Torvane\0" + untouched[8:]),
            (0, 7, b"Torvan\0" + untouched[7:]),
            (0, 4, b"Tor\0" + untouched[4:]),
            (0, 1, b"\0" + untouched[1:]),
            (0, 0, untouched),   # no room even for a terminator: left as it was
            (0, -1, untouched),
            (1, 16, untouched),  # no movement at index 1
        ]
        for index, size, expected in cases:
            with self.subTest(index=index, size=size):
                self.assertEqual(self._name(module, index, size), expected)

    def test_name_comes_from_the_modules_own_string_table(self):
        module = load()
        self._name(module, 0, 4)
        self.assertEqual(module.win32.called("LoadStringA")[-1][:2], (module.image.base, 1000))
        self.assertEqual(module.image.string(1000), "Torvane")

    def test_icon_is_looked_up_as_resource_101_and_is_null_without_one(self):
        module = load()
        self.assertEqual(module.export("GetMvtIcon", 0), 0)
        self.assertEqual(module.win32.called("LoadIconA"), [(module.image.base, 101)])
        self.assertEqual(module.export("GetMvtIcon", 1), 0)
        self.assertEqual(len(module.win32.called("LoadIconA")), 1, "index 1 loads nothing")
        self.assertIsNone(module.image.find_resource(RT_GROUP_ICON, 101), "the module carries no icon")

    def test_icon_is_what_windows_answers_when_there_is_one(self):
        # Proves the export passes Windows' answer back rather than a constant null.
        module = load()
        module.image.resources.append(Resource(RT_GROUP_ICON, 101, 1033, 0, 0))
        self.assertNotEqual(module.export("GetMvtIcon", 0), 0)

    def test_settings_are_created_for_the_identifier_only(self):
        module = load()
        for identifier in (0, 1, L.MOVEMENT_ID + 1, L.MOVEMENT_ID ^ 0x80000000, 0x54564E31):
            with self.subTest(identifier=hex(identifier)):
                self.assertIsNone(module.create_settings(identifier))
        first = module.create_settings(module.export("GetMvtID", 0))
        second = module.create_settings()
        self.assertIsNotNone(first)
        self.assertEqual(first.call("IsSame", second.address), 1)

    def test_every_creation_returns_null_when_the_heap_fails(self):
        module = load()
        settings = module.create_settings()
        module.heap.fail_after(0)
        live = dict(module.heap.live)
        self.assertEqual(module.export("CreateMvt", L.MOVEMENT_ID), 0)
        self.assertIsNone(settings.clone())
        self.assertIsNone(settings.new_value(1, 2))
        self.assertIsNone(settings.create_instance())
        module.heap.fail_after(1)  # the value is made, its clone is not
        value = settings.new_value()
        self.assertIsNotNone(value)
        self.assertEqual(value.call("Clone"), 0)
        self.assertEqual(module.heap.failures, 5)
        self.assertEqual(set(module.heap.live) - set(live), {value.address}, "a failed creation leaks nothing")

    def test_destroy_gives_every_block_back(self):
        module = load()
        settings = module.create_settings()
        value = settings.new_value()
        owners = [settings.create_instance(), settings.clone(), value, Value(module, value.call("Clone")), settings]
        self.assertEqual(set(module.heap.live), {owner.address for owner in owners})
        for owner in owners:
            owner.call("Destroy")
            self.assertNotIn(owner.address, module.heap.live)
        self.assertEqual(module.heap.live, {})

    def test_destroy_ignores_a_null_object(self):
        # The host may end a null object: each class's Destroy, taken from a live
        # object's vtable, is called with a null `this` (ecx), as the host would.
        cases = [  # (class, the live object, its Destroy slot)
            ("settings", lambda settings: settings, 2),
            ("value", lambda settings: settings.new_value(), 1),
            ("instance", lambda settings: settings.create_instance(), 2),
        ]
        for name, make, slot in cases:
            with self.subTest(cls=name):
                module = load()
                live = make(module.create_settings())
                target = module.slot_target(live.address, slot, f"{name} Destroy")
                heap_before = dict(module.heap.live)
                calls_before = len(module.win32.calls)
                module.machine.call(target, [], "thiscall", this=0, label=f"{name} Destroy(null)")
                self.assertEqual(module.heap.live, heap_before, "nothing freed")
                self.assertEqual(len(module.win32.calls), calls_before, "nothing called")
                live.call("Destroy")
                self.assertNotIn(live.address, module.heap.live, "the live object still ends normally")


if __name__ == "__main__":
    unittest.main()
