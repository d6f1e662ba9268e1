"""The host record offsets are asserted at compile time only where pointers are
32 bits wide (the assertions sit behind a UINTPTR_MAX guard). This checks that the
guard is open in the Windows build: every file of the build that includes the host
records, preprocessed with exactly its build command, still contains every one of
those assertions, so the build that succeeded has compiled them.

usage: check_record_offsets.py compile_commands.json torvane/host_interface.h"""

import json
import shlex
import subprocess
import sys
import unittest

COMMANDS_PATH = None
HEADER_PATH = None

ASSERTION = "static_assert(offsetof("
HEADER_MARKER = 'torvane/host_interface.h"'  # in the preprocessor's line markers


def preprocess(entry):
    """The translation unit's text after the preprocessor, from its own build command."""
    kept = []
    skip_next = False
    for word in shlex.split(entry["command"]):
        if skip_next:
            skip_next = False
        elif word in ("-o", "-MF", "-MT"):
            skip_next = True
        elif word not in ("-c", "-MD"):
            kept.append(word)
    result = subprocess.run([*kept, "-E"], cwd=entry["directory"], capture_output=True, text=True, check=True)
    return result.stdout


def flat(text):
    """Without whitespace, and with offsetof as written rather than as it expands."""
    return "".join(text.split()).replace("__builtin_offsetof(", "offsetof(")


class RecordOffsetsTest(unittest.TestCase):
    def test_offset_assertions_survive_the_preprocessor(self):
        with open(HEADER_PATH) as header:
            assertions = [flat(line) for line in header if line.strip().startswith(ASSERTION)]
        self.assertGreater(len(assertions), 0, "the header asserts no offsets")

        with open(COMMANDS_PATH) as commands:
            entries = json.load(commands)
        checked = 0
        for entry in entries:
            text = preprocess(entry)
            if HEADER_MARKER not in text:
                continue
            checked += 1
            with self.subTest(file=entry["file"]):
                unit = flat(text)
                missing = [assertion for assertion in assertions if assertion not in unit]
                self.assertEqual(missing, [], "offset assertions the guard left out of this build")
        self.assertGreater(checked, 0, "no translation unit of the build includes the host records")


if __name__ == "__main__":
    COMMANDS_PATH = sys.argv.pop(1)
    HEADER_PATH = sys.argv.pop(1)
    unittest.main()
