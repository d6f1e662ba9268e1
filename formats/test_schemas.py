"""The published schemas and `torvane` agree: a schema validator (Debian's
python3-jsonschema, draft 2020-12) and the simulator give the same verdict on
every example, every scenario of emu/scenarios/, every case of the malformed
table (sim/tests/malformed_scenarios.json), a table of bad goals files and the
table of values the readers take and refuse (formats/values_table.json, which
sim/tests/values_table_test.cpp holds the readers to), the files read strictly
as torvane reads them, the schemas' patterns as ECMA-262 means them (as a JSON
Schema's are), not as Python's re would. A few cases are beyond what any schema
can say; they are listed below with the reason, and the test fails when one of
them stops being needed.

    TORVANE_SIM=build/native/sim/torvane TORVANE_SCHEMAS=build/native/generated/formats \\
    /usr/bin/python3 -m unittest formats.test_schemas"""

import json
import math
import os
import re
import subprocess
import tempfile
import unittest
from pathlib import Path

from jsonschema import Draft202012Validator, ValidationError, validators

from formats.example_files import goals_files, scenario_files, settings_files

ROOT = Path(__file__).resolve().parents[1]
SIM = Path(os.environ.get("TORVANE_SIM", ROOT / "build/native/sim/torvane"))
SCHEMAS = Path(os.environ.get("TORVANE_SCHEMAS", ROOT / "examples"))
MALFORMED = ROOT / "sim/tests/malformed_scenarios.json"
VALUES = ROOT / "formats/values_table.json"

# Malformed scenarios that the schema must accept: what is wrong with them is a
# file beside the scenario or a relation between two fields.
BEYOND_SCHEMA = {
    '{"settings": "a\\nb.bin"}': "the settings block file does not exist",
    '{"settings": "missing.bin"}': "the settings block file does not exist",
    '{"settings": "."}': "the settings block file is a folder",
    '{"operations": [{"frame": 3, "do": "load", "path": "missing.state"}]}': "the state file does not exist",
    '{"operations": [{"frame": 3, "do": "load", "path": "."}]}': "the state file is a folder",
    '{"inputs": [{"from": 10, "to": 5, "hold": ["up"]}]}': '"to" comes before "from"',
}


# Goals files: each refused by `torvane tune`, and by the schema unless listed in
# GOALS_BEYOND_SCHEMA with the reason.
BAD_GOALS = [
    '{"climb": "fast"}',
    '{"halfTurn": 60}',
    '{"halfTurn": "60"}',
    '{"halfTurn": "-1s"}',
    '{"gravity": -1}',
    '{"gravity": 2.5}',
    '{"gravityDirection": 32}',
    '{"player": 4}',
    '{"sideways": "60px/s"}',
    '{"clim": "hover"}',
    '{"hoverIdle": "yes"}',
    '{"reach": {"to": "300px/s"}}',
    '{"reach": {"to": "300px/s", "in": "1s", "heading": "left"}}',
    '{"reach": [{"to": "300px/s", "in": "1s", "speed": 3}]}',
    '{"stop": {"from": "300px/s", "in": "soon"}}',
    '{"climb": "15px/s2", "prefer": ["climbing"]}',
    '{"climb": "15px/s2", "tolerance": "much"}',
    '{"climb": "15px/s2", "tolerance": "150%"}',
    '{"gravityDirection": "32"}',
    '{"climb": "15px/s2", "prefer": ["sideways"]}',
    '{}',
]
GOALS_BEYOND_SCHEMA = {
    '{"climb": "15px/s2", "prefer": ["sideways"]}': "a preferred goal must be one asked for: a relation between fields",
    '{}': "a file with no goal is well formed, but asks tune for nothing",
}


class NotAsTorvaneReads(ValueError):
    pass


def no_key_twice(pairs):
    keys = [key for key, _ in pairs]
    if len(set(keys)) != len(keys):
        raise NotAsTorvaneReads("a key given twice")
    return dict(pairs)


def finite(text):
    number = float(text)
    if math.isinf(number):
        raise NotAsTorvaneReads(f"the number {text} is too large for a double")
    return number


def strict(text):
    """The document as torvane reads it, or None where torvane refuses the text
    itself: not JSON, a key given twice, a number beyond a double."""
    try:
        return json.loads(text, object_pairs_hook=no_key_twice, parse_float=finite)
    except (ValueError, RecursionError):
        return None


def ecma_pattern(pattern):
    """A schema's pattern, an ECMA-262 regular expression, as Python's re reads
    it alike: its `$` ends the text only, where Python's also matches before a
    final line break ("1s\n" would pass "^...s$")."""
    translated, i, in_class = [], 0, False
    while i < len(pattern):
        c = pattern[i]
        if c == "\\":
            translated.append(pattern[i:i + 2])
            i += 2
            continue
        if in_class:
            in_class = c != "]"
        elif c == "[":
            in_class = True
        elif c == "$":
            c = r"\Z"
        translated.append(c)
        i += 1
    return "".join(translated)


def pattern_as_ecma(validator, pattern, instance, schema):
    if validator.is_type(instance, "string") and not re.search(ecma_pattern(pattern), instance):
        yield ValidationError(f"{instance!r} does not match {pattern!r}")


# Draft 2020-12 with its patterns judged as a JSON Schema means them, ECMA-262's way.
EcmaValidator = validators.extend(Draft202012Validator, {"pattern": pattern_as_ecma})


def validator(name):
    schema = json.loads((SCHEMAS / name).read_text())
    Draft202012Validator.check_schema(schema)
    return EcmaValidator(schema)


class PatternsAsEcmaMeansThem(unittest.TestCase):
    def test_only_an_anchor_is_translated(self):
        self.assertEqual(ecma_pattern(r"^a\$[$\]]b$"), r"^a\$[$\]]b\Z")
        schema = {"type": "string", "pattern": "^[ \t]*1s[ \t]*$"}
        self.assertEqual([EcmaValidator(schema).is_valid(text) for text in ("1s", " 1s\t", "1s\n", "1s\r")],
                         [True, True, False, False])
        self.assertTrue(Draft202012Validator(schema).is_valid("1s\n"), "Python's own $ takes a final line break")


class SchemaAgreesWithTorvane(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not SIM.exists():
            raise unittest.SkipTest(f"no {SIM}: build the native preset's torvane")
        cls.scenario = validator("scenario.schema.json")
        cls.settings = validator("settings.schema.json")
        cls.goals = validator("goals.schema.json")
        cls.work = tempfile.TemporaryDirectory(prefix="torvane-schemas-")

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def torvane_accepts(self, command, text):
        path = Path(self.work.name) / "case.json"
        path.write_text(text)
        done = subprocess.run([str(SIM), command, str(path), "-o", str(Path(self.work.name) / "out")],
                              capture_output=True, text=True)
        self.assertIn(done.returncode, (0, 1, 2) if command == "tune" else (0, 1), done.stderr)
        return done.returncode == 0

    def schema_accepts(self, validator, text):
        document = strict(text)
        return document is not None and validator.is_valid(document)

    def test_every_example_passes_both(self):
        files = scenario_files(ROOT / "examples") + scenario_files(ROOT / "emu/scenarios")
        self.assertGreater(len(files), 30)
        for file in files:
            with self.subTest(file=file.name):
                errors = [e.message for e in self.scenario.iter_errors(strict(file.read_text()))]
                self.assertEqual(errors, [])
                done = subprocess.run([str(SIM), "script", str(file), "-o", str(Path(self.work.name) / "out")],
                                      capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, done.stderr)
        examples = scenario_files(ROOT / "examples")
        self.assertTrue(all(strict(f.read_text()).get("$schema") == "scenario.schema.json" for f in examples),
                        "every example names its schema, beside it")
        for file in settings_files(ROOT / "examples"):
            with self.subTest(file=file.name):
                self.assertEqual(strict(file.read_text()).get("$schema"), "settings.schema.json")
                self.assertTrue(self.schema_accepts(self.settings, file.read_text()))
                self.assertTrue(self.torvane_accepts("block", file.read_text()))

    def test_every_malformed_case_fails_both_unless_listed(self):
        table = json.loads(MALFORMED.read_text())
        met = set()
        for case in table:
            text = case["text"] if "text" in case else json.dumps(case["scenario"])
            with self.subTest(case=text[:80]):
                self.assertFalse(self.torvane_accepts("script", text), "torvane accepts it")
                if text in BEYOND_SCHEMA:
                    met.add(text)
                    self.assertTrue(self.schema_accepts(self.scenario, text),
                                    f"the schema refuses it now: take it off BEYOND_SCHEMA ({BEYOND_SCHEMA[text]})")
                else:
                    self.assertFalse(self.schema_accepts(self.scenario, text), "the schema accepts it")
        self.assertEqual(set(BEYOND_SCHEMA) - met, set(), "listed cases that the table no longer holds")

    def test_goals_files_agree_too(self):
        examples = goals_files(ROOT / "examples")
        self.assertGreaterEqual(len(examples), 2)
        for file in examples:
            with self.subTest(file=file.name):
                self.assertEqual(strict(file.read_text()).get("$schema"), "goals.schema.json")
                self.assertTrue(self.schema_accepts(self.goals, file.read_text()))
                self.assertTrue(self.torvane_accepts("tune", file.read_text()))
        for text in BAD_GOALS:
            with self.subTest(goals=text):
                self.assertFalse(self.torvane_accepts("tune", text), "torvane accepts it")
                self.assertEqual(self.schema_accepts(self.goals, text), text in GOALS_BEYOND_SCHEMA,
                                 GOALS_BEYOND_SCHEMA.get(text, "the schema accepts it"))

    def test_the_values_table_agrees_with_the_schemas(self):
        """Each value as the only field of a file (beside the row's others): the
        schema takes what the reader takes and refuses what it refuses; what only
        the reader can judge, the schema takes."""
        table = json.loads(VALUES.read_text())
        for kind, validator in (("goals", self.goals), ("settings", self.settings)):
            for row in table[kind]:
                for verdict in ("takes", "refuses"):
                    for value in row[verdict]:
                        file = {**row.get("with", {}), row["field"]: value}
                        with self.subTest(file=file):
                            self.assertEqual(validator.is_valid(file), verdict == "takes")
        for row in table["beyond_schema"]:
            with self.subTest(goals=row["goals"]):
                self.assertTrue(row["why"])
                self.assertTrue(self.goals.is_valid(row["goals"]), f"the schema refuses it now: take it off beyond_schema ({row['why']})")

    def test_the_settings_files_torvane_writes_pass_the_schema(self):
        """tune's settings file (--settings), from goals alone, from every example
        goals file and from settings at the ends of their ranges, and what inspect
        prints of a settings file or a block, which an author drops into a file. (No
        command writes a goals file.)"""
        work = Path(self.work.name)
        extreme = work / "extreme.settings.json"
        extreme.write_text(json.dumps({"thrustPower": -5, "rotationSpeed": 4294967295, "initialDirections": 4294967295,
                                       "gravityDirections": [], "player": 4294967295, "thrusterButton": 4294967295,
                                       "trailingValue": -2147483648}))
        goal_sets = [["--half-turn", "1s"], ["--climb", "hover", str(extreme)],
                     ["--gravity", "10", "--climb", "15px/s2", "--sideways", "60px/s2", "--player", "3"]]
        goal_sets += [[str(file)] for file in goals_files(ROOT / "examples")]
        written = []
        for goals in goal_sets:
            with self.subTest(goals=goals):
                out = work / "tuned.settings.json"
                out.unlink(missing_ok=True)
                done = subprocess.run([str(SIM), "tune", *goals, "--settings", str(out)], capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, done.stderr)
                written.append(out.read_text())
        block = work / "extreme.block"
        done = subprocess.run([str(SIM), "block", str(extreme), "-o", str(block)], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        for source in [extreme, block, *settings_files(ROOT / "examples")]:
            done = subprocess.run([str(SIM), "inspect", str(source)], capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stderr)
            written.append(done.stdout)
        self.assertGreater(len(written), 8)
        for text in written:
            with self.subTest(settings=text[:80]):
                errors = [e.message for e in self.settings.iter_errors(strict(text))]
                self.assertEqual(errors, [])
                self.assertTrue(self.torvane_accepts("block", text), "torvane reads back what it wrote")

    def test_settings_files_agree_too(self):
        """A scenario's bad settings written as a settings file: refused by both
        (but for the schema's name, which a file may give); accepted by both when
        it names its schema."""
        cases = [json.dumps(case["scenario"]["settings"]) for case in json.loads(MALFORMED.read_text())
                 if isinstance(case.get("scenario"), dict) and list(case["scenario"]) == ["settings"]
                 and isinstance(case["scenario"]["settings"], dict) and "$schema" not in case["scenario"]["settings"]]
        self.assertGreater(len(cases), 5)
        for text in cases:
            with self.subTest(settings=text):
                self.assertFalse(self.schema_accepts(self.settings, text))
                self.assertFalse(self.torvane_accepts("block", text))
        named = '{"$schema": "settings.schema.json", "thrusterButton": "fire2", "gravityDirections": [0, 31]}'
        self.assertTrue(self.schema_accepts(self.settings, named))
        self.assertTrue(self.torvane_accepts("block", named))


if __name__ == "__main__":
    unittest.main()
