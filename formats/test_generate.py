"""The generator refuses a source that contradicts itself or the host's contract,
naming what is wrong, so that no reader is handed a bad table; and what it makes
of the real source holds together."""

import copy
import json
import re
import tomllib
import unittest
from pathlib import Path

from contract import generate as contract_generate
from formats import author_units, generate

HERE = Path(__file__).resolve().parent
with open(HERE / "author_formats.toml", "rb") as source:
    SOURCE = tomllib.load(source)
CONTRACT = contract_generate.load(HERE.parent / "contract" / "host_contract.toml")


def broken(change, contract_change=None):
    source, contract = copy.deepcopy(SOURCE), copy.deepcopy(CONTRACT)
    change(source)
    if contract_change:
        contract_change(contract)
    return source, contract


def field(source, obj, name):
    return next(row for row in source["objects"][obj] if row.get("name") == name)


def variant(source, name):
    return next(row for row in source["variants"]["operation"] if row["name"] == name)


def without_path(source):
    for name in ("load", "control_load"):
        variant(source, name)["fields"].remove("path")
        variant(source, name).pop("either")


class FormatCheckTest(unittest.TestCase):
    def test_contradictions_are_refused_by_name(self):
        cases = [  # (what is wrong, the change, a change of the contract, part of the message)
            ("a range upside down", lambda s: s["ranges"]["frames"].update(min=5, max=4), None, "range frames"),
            ("a range from a missing fact", lambda s: s["ranges"]["player"].update(below="input.seats"), None,
             "the contract has no input.seats"),
            ("a field of an unknown range", lambda s: field(s, "scenario", "frames").update(range="frame"), None,
             "no range 'frame'"),
            ("a default out of range", lambda s: field(s, "scenario", "frames").update(default=0), None,
             "field frames: its default 0"),
            ("a default not among the names", lambda s: field(s, "host", "pick").update(default="middle"), None,
             "its default 'middle'"),
            ("a field twice", lambda s: s["objects"]["start"].append(dict(field(s, "start", "x"))), None,
             "object start: every field needs a name, each once"),
            ("an unknown object", lambda s: field(s, "scenario", "host").update(object="hosts"), None, "no object 'hosts'"),
            ("an unknown type", lambda s: field(s, "start", "x").update(type="int"), None, "type 'int'"),
            ("a misspelt key", lambda s: field(s, "start", "x").update(rnage="int32"), None, "unknown keys ['rnage']"),
            ("a text naming a missing fact", lambda s: field(s, "host", "pick").update(expected="{pick_policies.names}"),
             None, "no fact {pick_policies.names}"),
            ("a prefix that is no constant", lambda s: field(s, "operation", "file").update(refuse_prefix="prefix"), None,
             "refuse_prefix"),
            ("a kind of the contract not described", lambda s: s["kinds"].pop("directions"), None, "kinds: no 'directions'"),
            ("a settings field not described", lambda s: s["settings_descriptions"].pop("player"), None,
             "no description of player"),
            ("a description of no settings field", lambda s: s["settings_descriptions"].update(thrust="?"), None,
             "no settings field ['thrust']"),
            ("thruster buttons for other choices", lambda s: s["enums"]["thruster_button"]["values"].append("fire3"), None,
             "4 names, but the contract's button field has 3 choices"),
            ("a name given twice", lambda s: s["enums"]["pick_policy"]["values"].append("lowest"), None, "each once"),
            ("an enum from nothing in the contract", lambda s: s["enums"]["button"].update(contract="keys"), None,
             "the contract has no 'keys'"),
            ("an operation no variant takes", lambda s: s["enums"]["operation_kind"]["values"].append("wait"), None,
             "do may be ['wait']"),
            ("a variant of a name the tag cannot hold", lambda s: variant(s, "save").update(when={"do": ["store"]}), None,
             "do cannot be 'store'"),
            ("a variant taking a field the object lacks", lambda s: variant(s, "save")["fields"].append("name"), None,
             "no field name"),
            ("a required field a variant does not take", lambda s: variant(s, "save")["required"].update(path="x"), None,
             "path is required or chosen but not one of its fields"),
            ("a field no variant takes", without_path, None, "no variant takes ['path']"),
            ("a refused argument beyond the operation's", lambda s: s["refused_arguments"][0].update(index=2), None,
             "ControlEntry has no argument 2"),
            ("a refused code that is none", lambda s: s["refused_arguments"][0].update(codes=["SaveAll"]), None,
             "are not all control codes"),
            ("a format without its root", lambda s: s["formats"]["settings"].update(root="settings_files"), None,
             "its root 'settings_files' is no object"),
            ("two formats of one root", lambda s: s["formats"]["settings"].update(root="scenario"), None,
             "is another format's root too"),
            ("the contract grows a kind", lambda s: None,
             lambda c: c["settings_fields"][-1].update(kind="colour"), "kinds: no 'colour'"),
        ]
        for what, change, contract_change, message in cases:
            with self.subTest(what):
                source, contract = broken(change, contract_change)
                with self.assertRaisesRegex(generate.FormatError, re.escape(message)):
                    generate.resolve(source, contract)

    def test_goals_that_contradict_themselves_are_refused_by_name(self):
        goal = lambda s, name: field(s, "goals", name)  # noqa: E731
        cases = [
            ("a goal of no kind", lambda s: goal(s, "climb")["goal"].update(kind="Climbing"), "no goal kind 'Climbing'"),
            ("a goal without its option", lambda s: goal(s, "climb")["goal"].pop("option"), "with kind, option and label"),
            ("two goals on one option", lambda s: goal(s, "sink")["goal"].update(option="climb"),
             "two goals share a command-line option"),
            ("a part without its metavar", lambda s: field(s, "reach", "to").pop("metavar"),
             "each of its parts needs a quantity and a metavar"),
            ("an unknown quantity", lambda s: goal(s, "climb").update(quantity="slope"), "no quantity 'slope'"),
            ("a quantity of nothing", lambda s: s["quantities"]["rate"].update(units=[]), "takes no unit, no word"),
            ("a unit not in the table", lambda s: s["quantities"]["rate"].update(units=["deg/s"]), "no unit 'deg/s'"),
            ("a unit of no factor", lambda s: s["units"]["second"].update(factor="frames_per_second - 60"),
             "units.second: its factor"),
            ("a spelling of two units", lambda s: s["units"]["frame"]["spellings"].append("s"), "'s' already spells second"),
            ("a formula of an unknown constant", lambda s: s["conversions"]["SecondsOfFrames"].update(
                formula="value / frame_rate"), "'frame_rate' is not one of"),
            ("a formula calling a function", lambda s: s["conversions"]["SecondsOfFrames"].update(
                formula="round(value)"), "not Call"),
            ("a conversion of nothing", lambda s: s["conversions"]["SecondsOfFrames"].update(formula="2 / 60"),
             "does not use 'value'"),
            ("a kind of an unknown unit", lambda s: s["goal_kinds"].update(Climb="height"), "unit 'height'"),
        ]
        for what, change, message in cases:
            with self.subTest(what):
                with self.assertRaises(generate.FormatError) as raised:
                    generate.resolve(*broken(change))
                self.assertIn(message, str(raised.exception))

    def test_units_are_computed_in_the_formulas_order_in_every_language(self):
        formats = generate.resolve(copy.deepcopy(SOURCE), CONTRACT)
        cpp = author_units.cpp_header(formats)
        js = author_units.javascript_module(formats)
        # Left to right, each step in parentheses: 10 / 100 * 60 * 360 / 32 is not 10 * 60 * 11.25 / 100.
        self.assertIn("return ((((value / 100.0) * 60.0) * 360.0) / 32.0); }", cpp)
        self.assertIn("degreesPerSecondOfRotation = (value) => ((((value / 100.0) * 60.0) * 360.0) / 32.0);", js)
        # A second is the frames of the contract's frame rate, and the readers take each spelling.
        time = formats["quantities"]["time"]["units"]
        self.assertEqual(time, [["s", 60.0], ["S", 60.0], ["sec", 60.0], ["secs", 60.0], ["second", 60.0], ["seconds", 60.0],
                                ["ms", 60 / 1000], ["f", 1.0], ["frame", 1.0], ["frames", 1.0]])
        self.assertEqual(formats["quantities"]["rate"]["units"][:2], [["deg/s", 1.0], ["°/s", 1.0]])
        self.assertIn(["turn", 360.0], formats["quantities"]["angle"]["units"])

    def test_the_goals_tables(self):
        formats = generate.resolve(copy.deepcopy(SOURCE), CONTRACT)
        header = generate.cpp_header(formats)
        # A goal of several parts takes its object's fields; prefer takes the goals' names.
        # Only the part a goal is measured by may be a limit.
        self.assertIn('{"reach", "reach", GoalKind::Reach, {{"to", "SPEED", Quantity::Speed, false, false}, '
                      '{"in", "TIME", Quantity::Time, false, true}, {"heading", "HEADING", Quantity::Heading, true, false}}, 3, true',
                      header)
        self.assertIn('{"hoverIdle", "hover-idle", GoalKind::HoverIdle, {}, 0, false', header)
        self.assertEqual(formats["enums"]["goal"]["names"][:3], ["halfTurn", "turn", "turnRate"])
        goals = json.loads(generate.schemas(formats)["goals.schema.json"])
        prefer = goals["properties"]["prefer"]["items"]["anyOf"]
        self.assertEqual(prefer[0]["enum"], formats["enums"]["goal"]["names"])
        self.assertRegex("stop[1]", prefer[1]["pattern"])
        self.assertNotRegex("climb[1]", prefer[1]["pattern"])
        self.assertRegex("<=40px/s2", goals["properties"]["sideways"]["pattern"])
        self.assertNotRegex("<=3", goals["properties"]["gravityDirection"]["anyOf"][1]["pattern"])
        self.assertEqual(goals["properties"]["gravity"]["anyOf"][0], {"type": "integer", "minimum": 0, "maximum": 2147483647})

    def test_every_text_is_filled_and_every_placeholder_known(self):
        formats = generate.resolve(copy.deepcopy(SOURCE), CONTRACT)
        header = generate.cpp_header(formats)
        module = generate.javascript_module(formats)
        for name, text in [("header", header), ("module", module), *generate.schemas(formats).items()]:
            with self.subTest(name):
                self.assertIsNone(generate.PLACEHOLDER.search(text), "a {fact.part} left unfilled")
        self.assertIn('"a list of directions 0 to 31, or the mask as a number from -2147483648 to 4294967295"', header)
        self.assertIn('"a list of held inputs {\\"player\\", \\"from\\", \\"to\\", \\"hold\\"}"', header)
        # The operations' texts come from the contract's parameters.
        self.assertIn('{"PlaceAt", "2 integers (x, y) for PlaceAt"}', header)

    def test_the_schemas_take_the_contract_and_the_root_takes_its_schema_field(self):
        formats = generate.resolve(copy.deepcopy(SOURCE), CONTRACT)
        scenario = json.loads(generate.schemas(formats)["scenario.schema.json"])
        settings = json.loads(generate.schemas(formats)["settings.schema.json"])
        self.assertEqual(list(settings["properties"]),
                         [f["name"] for f in CONTRACT["settings_fields"]] + ["$schema"])
        self.assertNotIn("$schema", scenario["$defs"]["settings"]["properties"])
        self.assertIn("$schema", scenario["properties"])
        self.assertEqual(scenario["$defs"]["held_input"]["properties"]["player"]["maximum"], CONTRACT["input"]["players"] - 1)
        self.assertEqual(settings["properties"]["gravityDirections"]["default"], [24])
        self.assertEqual(settings["properties"]["thrusterButton"]["default"], "up")


if __name__ == "__main__":
    unittest.main()
