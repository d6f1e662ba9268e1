#!/usr/bin/python3
"""The playground's presets take their settings from the settings files beside
the examples, examples/NAME.settings.json, which `torvane explain` and `block`
read too: one source for the page and the simulator. This writes them as a
JavaScript module by NAME, each field as the page holds it (a direction mask as
a number, the thruster button as its index). A field the contract does not
name stops the build.

usage: preset_settings.py HOST_CONTRACT.toml EXAMPLES_DIR OUT.js"""

import argparse
import json
import tomllib
from pathlib import Path

BUTTONS = ("up", "fire1", "fire2")


def field_value(field, value, where):
    if field["kind"] == "directions" and isinstance(value, list):
        return sum(1 << direction for direction in set(value))
    if field["kind"] == "button" and isinstance(value, str):
        if value not in BUTTONS:
            raise SystemExit(f"{where}: expected one of {', '.join(BUTTONS)}, got {value!r}")
        return BUTTONS.index(value)
    if not isinstance(value, int):
        raise SystemExit(f"{where}: expected a whole number, got {value!r}")
    return value


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("contract", type=Path)
    parser.add_argument("settings", type=Path)
    parser.add_argument("output", type=Path)
    args = parser.parse_args()
    with open(args.contract, "rb") as source:
        fields = {field["name"]: field for field in tomllib.load(source)["settings_fields"]}
    presets = {}
    for path in sorted(args.settings.glob("*.settings.json")):
        settings = json.loads(path.read_text(encoding="utf-8"))
        for name in settings:
            if name not in fields and name != "$schema":
                raise SystemExit(f"{path}: {name}: not a setting (expected one of {', '.join(fields)})")
        presets[path.name.removesuffix(".settings.json")] = {name: field_value(fields[name], value, f"{path}: {name}")
                              for name, value in settings.items() if name in fields}
    text = ("// Generated from examples/*.settings.json by web/preset_settings.py: do not edit.\n"
            "// The presets' settings, by file name; a field left out keeps the module's default.\n"
            f"export const PRESET_SETTINGS = {json.dumps(presets, indent=2)};\n")
    args.output.parent.mkdir(parents=True, exist_ok=True)
    if not args.output.exists() or args.output.read_text(encoding="utf-8") != text:
        args.output.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
