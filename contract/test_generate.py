"""The generator refuses a contract that contradicts itself, naming what is
wrong, so that no language is handed a bad table."""

import copy
import unittest
from pathlib import Path

from contract import generate

CONTRACT = generate.load(Path(__file__).resolve().parent / "host_contract.toml")


def broken(change):
    contract = copy.deepcopy(CONTRACT)
    change(contract)
    return contract


def field(contract, table, name):
    return next(entry for entry in contract[table] if entry["name"] == name)


class ContractCheckTest(unittest.TestCase):
    def test_contradictions_are_refused_by_name(self):
        cases = [  # (what is wrong, the change, part of the message)
            ("a gap in the block", lambda c: field(c, "settings_fields", "player").update(offset=30), "player at 30"),
            ("a field too many", lambda c: c["settings_fields"].append(dict(c["settings_fields"][-1], offset=41)),
             "the block is 41 bytes"),
            ("a name no language can export", lambda c: field(c, "settings_fields", "player").update(name="Player"),
             "'Player'"),
            ("an unknown kind", lambda c: field(c, "settings_fields", "player").update(kind="slider"), "kind 'slider'"),
            ("a missing text", lambda c: field(c, "settings_fields", "deceleration").update(hint=1102), "no string 1102"),
            ("a record field moved", lambda c: c["state_record"]["fields"][8].update(offset=68), "thrusterButton"),
            ("a record of the wrong size", lambda c: c["state_record"].update(size=100), "do not add up"),
            ("a slot left out", lambda c: c["value_slots"].pop(1), "value_slots"),
            ("an operation's arguments", lambda c: field(c, "instance_slots", "PlaceAt").update(arguments=2),
             "instance slot 5"),
            ("an action code past 16 signed bits", lambda c: c["actions"]["supported"].append(0x8000), "0x8000"),
        ]
        for what, change, message in cases:
            with self.subTest(what):
                with self.assertRaisesRegex(generate.ContractError, message):
                    generate.check(broken(change))

    def test_the_resource_template_needs_its_placeholder_once(self):
        for template in ("LANGUAGE 0x09, 0x01\n", "@STRING_TABLE@\n@STRING_TABLE@\n"):
            with self.subTest(template=template):
                with self.assertRaises(generate.ContractError):
                    generate.resource_script(CONTRACT, template)
        script = generate.resource_script(CONTRACT, "before\n@STRING_TABLE@\nafter\n")
        self.assertIn('    1025 "Thruster "\n', script)
        self.assertLess(script.index("before"), script.index("STRINGTABLE"))

    def test_the_javascript_module_exports_each_setting_by_its_name(self):
        # A page module imports a setting's name; a renamed setting then fails its bundle.
        module = generate.javascript_module(CONTRACT)
        for entry in CONTRACT["settings_fields"]:
            with self.subTest(entry["name"]):
                self.assertIn(f'\nexport const {entry["name"]} = "{entry["name"]}";\n', module)


if __name__ == "__main__":
    unittest.main()
