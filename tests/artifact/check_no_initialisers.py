"""The module has no C runtime start-up, so nothing would ever run a static
constructor or set up thread-local data: a global that needs either would stay
silently unset. This checks that no compiled object asks for one, i.e. that none
has a section of the start-up tables (.CRT$...) or of thread-local data (.tls).

usage: check_no_initialisers.py OBJECT..."""

import sys
import unittest

from coff_object import CoffObject

OBJECT_PATHS = []
START_UP_SECTIONS = (".CRT$", ".tls")


class NoInitialisersTest(unittest.TestCase):
    def test_no_object_needs_start_up_code(self):
        self.assertTrue(OBJECT_PATHS, "no objects given")
        for path in OBJECT_PATHS:
            with self.subTest(path=path):
                sections = [s.name for s in CoffObject(path).sections if s.name.startswith(START_UP_SECTIONS)]
                self.assertEqual(sections, [])


if __name__ == "__main__":
    OBJECT_PATHS = sys.argv[1:]
    unittest.main(argv=sys.argv[:1])
