"""Reads the virtual tables of the classes the host calls (their ??_7...@@6B@
symbols) out of the compiled objects and checks them slot by slot against the
host's contract, so that a reordered, inserted or removed declaration fails.

usage: check_vtables.py --undname llvm-undname-14 OBJECT..."""

import argparse
import re
import subprocess
import sys
import unittest

from coff_object import CoffObject
from expected_slots import DESTRUCTOR, SLOT_TABLES

ARGS = None
NAMESPACE = "torvane"  # the core's classes are torvane::NAME

MEMBER = re.compile(r"^public: virtual .+? __(?P<convention>\w+) (?:\w+::)+(?P<name>\w+|`\w+ deleting dtor')"
                    r"\((?P<arguments>.*)\)$")


def demangle(names):
    """Mangled name -> demangled text, through llvm-undname."""
    out = subprocess.run([ARGS.undname, *names], capture_output=True, text=True, check=True).stdout
    # Each name comes back as itself, its demangled form and a blank line.
    lines = [line for line in out.splitlines() if line]
    return dict(zip(lines[0::2], lines[1::2]))


def operation(demangled):
    """(name, number of arguments) of one slot's target, as the slot tables write it."""
    match = MEMBER.match(demangled)
    if match is None or match["convention"] != "thiscall":
        return ("not a virtual thiscall member: " + demangled, None)
    if match["name"].endswith("deleting dtor'"):
        return DESTRUCTOR
    arguments = match["arguments"]
    return (match["name"], 0 if arguments == "void" else arguments.count(",") + 1)


def slot_differences(expected, actual):
    differences = []
    for slot in range(max(len(expected), len(actual))):
        want = expected[slot] if slot < len(expected) else "(no slot)"
        got = actual[slot] if slot < len(actual) else "(no slot)"
        unnamed_match = (isinstance(want, tuple) and isinstance(got, tuple) and want[0] is None
                         and want[1] == got[1])
        if want != got and not unnamed_match:
            differences.append(f"slot {slot}: expected {want}, found {got}")
    return differences


class VirtualTableTest(unittest.TestCase):
    def test_slot_order_matches_the_host_contract(self):
        objects = [CoffObject(path) for path in ARGS.objects]
        for cls, expected in SLOT_TABLES.items():
            with self.subTest(cls=cls):
                tables = [t for t in (o.pointer_table(f"??_7{cls}@{NAMESPACE}@@6B@") for o in objects) if t is not None]
                self.assertTrue(tables, f"no object defines the virtual table of {cls}")
                # Every object that emits the table must emit the same one.
                for table in tables[1:]:
                    self.assertEqual(table, tables[0])
                names = demangle(tables[0])
                actual = [operation(names[target]) for target in tables[0]]
                self.assertEqual(slot_differences(expected, actual), [], f"virtual table of {cls}")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--undname", required=True)
    parser.add_argument("objects", nargs="+")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
