"""Reads the built Torvane.mvx with pefile and checks what the host and Windows see
of it: a relocatable 32-bit DLL for i386, its exports and imports, its string
table and its version block.

usage: check_image.py Torvane.mvx"""

import struct
import sys
import unittest

import pefile

import expected_image as expected

IMAGE_PATH = None


def resource_leaves(pe, resource_type):
    """(name id, language id, bytes) of every resource of that type."""
    leaves = []
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if type_entry.id != resource_type:
            continue
        for name_entry in type_entry.directory.entries:
            for language_entry in name_entry.directory.entries:
                data = language_entry.data.struct
                leaves.append((name_entry.id, language_entry.id, pe.get_data(data.OffsetToData, data.Size)))
    return leaves


def string_tables(pe):
    """language -> {string id: text}. A string block holds 16 counted UTF-16 strings;
    block n holds the ids 16 (n - 1) to 16 (n - 1) + 15."""
    tables = {}
    for block, language, data in resource_leaves(pe, expected.RT_STRING):
        at = 0
        for index in range(16):
            (length,) = struct.unpack_from("<H", data, at)
            at += 2
            if length:
                tables.setdefault(language, {})[(block - 1) * 16 + index] = data[at:at + 2 * length].decode("utf-16-le")
            at += 2 * length
    return tables


class ImageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(IMAGE_PATH)

    def test_is_a_relocatable_32_bit_dll_for_i386(self):
        pe = self.pe
        self.assertEqual(pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"])
        self.assertEqual(pe.OPTIONAL_HEADER.Magic, pefile.OPTIONAL_HEADER_MAGIC_PE)
        self.assertTrue(pe.is_dll())
        self.assertNotEqual(pe.OPTIONAL_HEADER.AddressOfEntryPoint, 0)
        # It can be loaded at any base: base relocations, and nothing a loader does
        # beyond the plain import table.
        self.assertTrue(getattr(pe, "DIRECTORY_ENTRY_BASERELOC", None))
        for absent in ("DIRECTORY_ENTRY_TLS", "DIRECTORY_ENTRY_DELAY_IMPORT", "DIRECTORY_ENTRY_BOUND_IMPORT"):
            self.assertFalse(hasattr(pe, absent), absent)

    def test_exports_by_name_at_their_ordinals(self):
        exports = {e.ordinal: e.name.decode() if e.name else None for e in self.pe.DIRECTORY_ENTRY_EXPORT.symbols}
        self.assertEqual(exports, expected.EXPORTS)
        self.assertEqual({ordinal: exports.get(ordinal) for ordinal in expected.PINNED_EXPORTS}, expected.PINNED_EXPORTS)
        self.assertEqual(self.pe.DIRECTORY_ENTRY_EXPORT.name.decode(), "Torvane.mvx")

    def test_imports_exactly_what_the_module_uses(self):
        imports = {}
        for entry in self.pe.DIRECTORY_ENTRY_IMPORT:
            names = imports.setdefault(entry.dll.decode().lower(), set())
            for symbol in entry.imports:
                self.assertIsNotNone(symbol.name, f"{entry.dll} imported by ordinal {symbol.ordinal}")
                names.add(symbol.name.decode())
        math = sorted(f"{dll}!{name}" for dll, names in imports.items() for name in names & expected.MATH_FUNCTIONS)
        self.assertEqual(math, [], "the module must compute its own math, not import it")
        self.assertEqual(imports, expected.IMPORTS)

    def test_resources_are_a_string_table_and_a_version_block_only(self):
        types = {entry.id for entry in self.pe.DIRECTORY_ENTRY_RESOURCE.entries}
        self.assertEqual(types, expected.RESOURCE_TYPES)

    def test_string_table_in_us_english(self):
        tables = string_tables(self.pe)
        self.assertEqual(set(tables), {expected.RESOURCE_LANGUAGE})
        strings = tables[expected.RESOURCE_LANGUAGE]
        self.assertEqual(strings, expected.STRINGS)
        self.assertEqual({key: strings.get(key) for key in expected.PINNED_STRINGS}, expected.PINNED_STRINGS)
        self.assertNotIn(expected.ABSENT_STRING, strings)

    def test_version_block(self):
        languages = [language for _, language, _ in resource_leaves(self.pe, expected.RT_VERSION)]
        self.assertEqual(languages, [expected.RESOURCE_LANGUAGE])

        fixed = self.pe.VS_FIXEDFILEINFO[0]
        for field, value in expected.VERSION_FIXED.items():
            with self.subTest(field=field):
                self.assertEqual(getattr(fixed, field), value)

        string_blocks = {}
        translations = []
        for file_info in self.pe.FileInfo[0]:
            for table in getattr(file_info, "StringTable", []):
                string_blocks[table.LangID.decode().upper()] = {
                    k.decode(): v.decode() for k, v in table.entries.items()}
            for var in getattr(file_info, "Var", []):
                for key, value in var.entry.items():
                    if key == b"Translation":
                        translations.append(tuple(int(word, 16) for word in value.split()))
        self.assertEqual(list(string_blocks), [expected.VERSION_STRING_BLOCK])
        self.assertEqual(translations, [expected.VERSION_TRANSLATION])
        strings = string_blocks[expected.VERSION_STRING_BLOCK]
        for field, value in expected.VERSION_STRINGS.items():
            with self.subTest(field=field):
                self.assertIn(field, strings)
                self.assertEqual(strings[field], value)
        for field in expected.VERSION_OWN_STRINGS:
            with self.subTest(field=field):
                self.assertTrue(strings.get(field, "").strip(), f"{field} is missing or blank")


if __name__ == "__main__":
    IMAGE_PATH = sys.argv.pop(1)
    unittest.main()
