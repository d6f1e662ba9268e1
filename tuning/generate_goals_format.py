#!/usr/bin/python3
"""Turns goals_format.toml into what each language needs: a C++ header of
constexpr tables (the goal kinds, the value forms, the goals' keys and options,
the answer's texts), a JavaScript module with the same tables for the page, and
the goals file's JSON Schema. The build runs it; its outputs live in the build
tree only.

usage: generate_goals_format.py GOALS_FORMAT.toml OUTPUT_DIR"""

import argparse
import json
import re
import tomllib
from pathlib import Path

NOTICE = "Generated from tuning/goals_format.toml by tuning/generate_goals_format.py: do not edit."
BARE_MEANINGS = ("none", "setting", "direction", "player", "percent")
UNITS = ("time", "rate", "acceleration", "speed", "distance", "direction", "button", "player")
NUMBER = r"[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)"


class FormatError(Exception):
    pass


def load(path):
    with open(path, "rb") as source:
        goals_format = tomllib.load(source)
    check(goals_format)
    return goals_format


def check(f):
    """Refuses a format that contradicts itself, so no language gets a bad table."""
    forms = {form["name"] for form in f["forms"]}
    for form in f["forms"]:
        if form.get("bare", "none") not in BARE_MEANINGS:
            raise FormatError(f"form {form['name']}: bare {form['bare']!r} is not one of {BARE_MEANINGS}")
    kinds = list(f["kinds"])
    for kind, unit in f["kinds"].items():
        if unit not in UNITS:
            raise FormatError(f"kind {kind}: unit {unit!r} is not one of {UNITS}")
    keys = set()
    for goal in f["goals"]:
        if goal["kind"] not in kinds:
            raise FormatError(f"goal {goal['key']}: no kind {goal['kind']}")
        if goal["key"] in keys:
            raise FormatError(f"goal {goal['key']} given twice")
        keys.add(goal["key"])
        for part in goal["parts"]:
            if part["form"] not in forms:
                raise FormatError(f"goal {goal['key']}: no form {part['form']}")
    if f["tolerance"]["form"] not in forms:
        raise FormatError(f"tolerance: no form {f['tolerance']['form']}")
    for text in f["texts"]["goals"]:
        if text not in kinds and not any(text.startswith(kind) for kind in kinds) and text != "Hover":
            raise FormatError(f"texts.goals.{text}: no such kind")


def camel(name):
    """"acceleration-or-setting" -> "AccelerationOrSetting"."""
    return "".join(word[:1].upper() + word[1:] for word in name.split("-"))


# ---- C++ ----------------------------------------------------------------------

def cpp_string(text):
    return json.dumps(text, ensure_ascii=False)


def limits(form):
    """The form's numbers: minimum, maximum and whether the minimum is excluded, as C++."""
    low = form.get("minimum", form.get("above"))
    high = form.get("maximum")
    return (f"{low!r}" if low is not None else "-1e300") + ", " + (f"{high!r}" if high is not None else "1e300") + \
        ", " + ("true" if "above" in form else "false")


def cpp_header(f):
    kinds = list(f["kinds"])
    lines = [f"// {NOTICE}", "// The goals format and the answer's texts as constexpr tables.", "#pragma once",
             "#include <stdint.h>", "", "namespace tuning {", "",
             "// What the tuning measures; each kind's unit is kKindUnits'.",
             "enum class GoalKind : uint8_t { " + ", ".join(kinds) + " };",
             f"constexpr int kGoalKindCount = {len(kinds)};",
             "enum class Unit : uint8_t { " + ", ".join(camel(u) for u in UNITS) + " };",
             "inline constexpr Unit kKindUnits[] = {" + ", ".join(f"Unit::{camel(f['kinds'][k])}" for k in kinds) + "};",
             "", "// How values are written.",
             "enum class Form : uint8_t { " + ", ".join(camel(form["name"]) for form in f["forms"]) + " };",
             "enum class Bare : uint8_t { " + ", ".join(camel(b) for b in BARE_MEANINGS) + " };",
             "struct Word {", "    const char* text;", "    double value;", "};",
             "struct UnitFactor {", "    const char* text;", "    double factor;  // to the goal's own unit", "};"]
    for form in f["forms"]:
        name = camel(form["name"])
        units = form.get("units", [])
        words = form.get("words", [])
        lines.append(f"inline constexpr UnitFactor k{name}Units[] = {{"
                     + ", ".join(f"{{{cpp_string(u)}, {factor!r}}}" for u, factor in units) + ("" if units else "{nullptr, 0}") + "};")
        lines.append(f"inline constexpr Word k{name}Words[] = {{"
                     + ", ".join(f"{{{cpp_string(w)}, {value!r}}}" for w, value in words) + ("" if words else "{nullptr, 0}") + "};")
    lines += ["struct FormFacts {", "    const char* name;", "    const char* expected;", "    const UnitFactor* units;",
              "    int unitCount;", "    const Word* words;", "    int wordCount;", "    Bare bare;",
              "    double minimum;  // numbers from this, inclusive, ...", "    double maximum;  // ... to this",
              "    bool aboveMinimum;  // the minimum itself excluded", "};",
              "inline constexpr FormFacts kForms[] = {"]
    for form in f["forms"]:
        name = camel(form["name"])
        lines.append(f"    {{{cpp_string(form['name'])}, {cpp_string(form['expected'])}, k{name}Units, "
                     f"{len(form.get('units', []))}, k{name}Words, {len(form.get('words', []))}, "
                     f"Bare::{camel(form.get('bare', 'none'))}, {limits(form)}}},")
    lines += ["};", "", "// The goals: their keys in files and links, their command-line options, their parts.",
              "constexpr int kMaxGoalParts = 3;",
              "struct GoalPart {", "    const char* name;     // in a goals file", "    const char* metavar;  // on the command line",
              "    Form form;", "    bool optional;", "};",
              "struct GoalKey {", "    const char* key;", "    const char* option;", "    GoalKind kind;",
              "    GoalPart parts[kMaxGoalParts];", "    int partCount;", "    bool repeats;", "    const char* label;",
              "    const char* help;", "};", "inline constexpr GoalKey kGoalKeys[] = {"]
    for goal in f["goals"]:
        parts = ", ".join(f"{{{cpp_string(p['name'])}, {cpp_string(p['metavar'])}, Form::{camel(p['form'])}, "
                          f"{'true' if p.get('optional') else 'false'}}}" for p in goal["parts"])
        lines.append(f"    {{{cpp_string(goal['key'])}, {cpp_string(goal['option'])}, GoalKind::{goal['kind']}, {{{parts}}}, "
                     f"{len(goal['parts'])}, {'true' if goal.get('repeats') else 'false'}, {cpp_string(goal['label'])}, "
                     f"{cpp_string(goal['help'])}}},")
    tolerance, prefer = f["tolerance"], f["prefer"]
    lines += ["};", f"constexpr int kGoalKeyCount = {len(f['goals'])};", "",
              "// The two fields besides the goals.",
              f"inline constexpr GoalKey kToleranceKey = {{{cpp_string(tolerance['key'])}, {cpp_string(tolerance['option'])}, "
              f"GoalKind::{kinds[0]}, {{{{\"\", \"PERCENT\", Form::{camel(tolerance['form'])}, false}}}}, 1, false, \"\", "
              f"{cpp_string(tolerance['help'])}}};",
              f"inline constexpr GoalKey kPreferKey = {{{cpp_string(prefer['key'])}, {cpp_string(prefer['option'])}, "
              f"GoalKind::{kinds[0]}, {{}}, 0, true, \"\", {cpp_string(prefer['help'])}}};",
              f"constexpr double kDefaultTolerancePercent = {f['format']['default_tolerance']!r};", "",
              "// The answer's texts; {names} in braces are filled in.", "namespace texts {"]
    for group, entries in f["texts"].items():
        lines.append(f"namespace {group} {{")
        lines += [f"inline constexpr const char* {name} = {cpp_string(text)};" for name, text in entries.items()]
        lines.append(f"}}  // namespace {group}")
    lines += ["}  // namespace texts", "", "}  // namespace tuning", ""]
    return "\n".join(lines)


# ---- JavaScript ---------------------------------------------------------------

def javascript_module(f):
    goals = [{"key": g["key"], "option": g["option"], "kind": g["kind"], "parts": g["parts"],
              "repeats": bool(g.get("repeats")), "more": bool(g.get("more")), "label": g["label"], "help": g["help"]}
             for g in f["goals"]]
    forms = [{"name": form["name"], "expected": form["expected"], "example": form["example"], "units": [u for u, _ in form.get("units", [])],
              "words": [w for w, _ in form.get("words", [])], "bare": form.get("bare", "none"),
              **{k: form[k] for k in ("minimum", "maximum", "above") if k in form}}
             for form in f["forms"]]
    tables = [
        ("GOAL_KEYS", goals),
        ("GOAL_FORMS", forms),  # in the order of C++'s Form, which tune.wasm answers with
        ("TOLERANCE_KEY", f["tolerance"]),
        ("PREFER_KEY", f["prefer"]),
        ("DEFAULT_TOLERANCE_PERCENT", f["format"]["default_tolerance"]),
    ]
    lines = [f"// {NOTICE}", "// The goals format's tables for the page: the goals' keys and parts, the value forms."]
    lines += [f"export const {name} = {json.dumps(value, ensure_ascii=False, indent=2)};" for name, value in tables]
    return "\n".join(lines) + "\n"


# ---- JSON Schema --------------------------------------------------------------

def pattern(form):
    """A regular expression for a value of this form written as a string."""
    number = NUMBER if form.get("minimum", form.get("above", -1)) < 0 else NUMBER.removeprefix("[+-]?")
    choices = []
    units = [u for u, _ in form.get("units", [])]
    if units:
        choices.append(f"{number} ?({'|'.join(re.escape(u) for u in units)})")
    if form.get("bare", "none") != "none":
        choices.append(number)
    choices += [re.escape(w) for w, _ in form.get("words", [])]
    return "^ *(" + "|".join(choices) + ") *$"


def value_schema(form, description):
    schema = {"description": description}
    if form["name"] == "flag":
        return {**schema, "type": "boolean"}
    string = {"type": "string", "pattern": pattern(form)}
    if form.get("bare", "none") == "none":
        return {**schema, **string}
    number = {"type": "integer" if form["bare"] != "percent" else "number"}
    number.update({key: form[key] for key in ("minimum", "maximum") if key in form})
    if "above" in form:
        number["exclusiveMinimum"] = form["above"]
    return {**schema, "anyOf": [number, string]}


def json_schema(f):
    forms = {form["name"]: form for form in f["forms"]}
    properties = {"$schema": {"description": "the schema this file follows (read and ignored)", "type": "string"}}
    for goal in f["goals"]:
        parts = goal["parts"]
        if not parts:
            properties[goal["key"]] = value_schema(forms["flag"], goal["help"])
            continue
        if len(parts) == 1:
            properties[goal["key"]] = value_schema(forms[parts[0]["form"]], goal["help"])
            continue
        item = {"type": "object", "additionalProperties": False,
                "required": [p["name"] for p in parts if not p.get("optional")],
                "properties": {p["name"]: value_schema(forms[p["form"]], forms[p["form"]]["expected"]) for p in parts}}
        properties[goal["key"]] = ({"description": goal["help"], "anyOf": [item, {"type": "array", "items": item}]}
                                   if goal.get("repeats") else {"description": goal["help"], **item})
    tolerance = f["tolerance"]
    properties[tolerance["key"]] = value_schema(forms[tolerance["form"]], tolerance["help"])
    properties[f["prefer"]["key"]] = {"description": f["prefer"]["help"], "type": "array",
                                      "items": {"enum": [g["key"] for g in f["goals"]]}}
    schema = {"$schema": "https://json-schema.org/draft/2020-12/schema", "$id": f["format"]["schema_file"],
              "title": f["format"]["title"], "description": f["format"]["description"], "type": "object",
              "additionalProperties": False, "properties": properties}
    return json.dumps(schema, ensure_ascii=False, indent=2) + "\n"


def write_if_changed(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source", type=Path)
    parser.add_argument("output", type=Path)
    args = parser.parse_args()
    f = load(args.source)
    write_if_changed(args.output / "tuning" / "goals_format.h", cpp_header(f))
    write_if_changed(args.output / "goals-format.js", javascript_module(f))
    write_if_changed(args.output / f["format"]["schema_file"], json_schema(f))


if __name__ == "__main__":
    main()
