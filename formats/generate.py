#!/usr/bin/python3
"""Turns author_formats.toml, with what it takes from the host's contract, into
what each reader needs: a C++ header of constexpr tables, a JavaScript module and
a JSON Schema (draft 2020-12) per format. The build runs it; its outputs live in
the build tree, and the schemas are also committed beside the examples
(scripts/update-docs.sh copies them there).

usage: generate.py FORMATS.toml CONTRACT.toml OUTPUT_DIR"""

import argparse
import copy
import json
import re
import sys
import tomllib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from contract import generate as contract_generate  # noqa: E402
from formats import author_units  # noqa: E402

NOTICE = "Generated from formats/author_formats.toml by formats/generate.py: do not edit."
TYPES = ("integer", "number", "text", "name", "object", "list", "any", "quantity", "boolean")
FIELD_KEYS = {"name", "type", "range", "enum", "object", "items", "min_items", "alternatives", "expected",
              "missing", "default", "description", "refuse_prefix", "contract", "quantity", "metavar", "goal",
              "limit", "place"}
# A goal's facts for `torvane tune`: the tuning's kind, the command line's option,
# the page's label, whether the page keeps it out of the way, whether it repeats.
GOAL_KEYS = {"kind", "option", "label", "more", "repeats"}
# What a quantity's bare number is, and the units of the goal kinds.
BARE_MEANINGS = ("none", "setting", "direction", "player", "percent")
GOAL_UNITS = ("time", "rate", "acceleration", "speed", "distance", "direction", "button", "player", "angle")
QUANTITY_NUMBER = r"([0-9]+([.][0-9]*)?|[.][0-9]+)"
CONTRACT_ENUMS = ("input_buttons", "control_codes", "operations")
DRAFT = "https://json-schema.org/draft/2020-12/schema"
PLACEHOLDER = re.compile(r"\{([A-Za-z_][A-Za-z0-9_]*)\.([A-Za-z_][A-Za-z0-9_]*)\}")


FormatError = author_units.FormatError


def load(path, contract_path):
    """The formats with the contract's facts filled in, checked."""
    with open(path, "rb") as source:
        formats = tomllib.load(source)
    return resolve(formats, contract_generate.load(contract_path))


def load_default():
    here = Path(__file__).resolve().parent
    return load(here / "author_formats.toml", here.parent / "contract" / "host_contract.toml")


# ---- resolving: the source and the contract into one checked model -------------

def resolve(source, contract):
    """Refuses a source that contradicts itself or the contract, so that no reader
    is handed a bad table."""
    f = copy.deepcopy(source)
    f["contract"] = contract
    f["ranges"] = {name: resolve_range(name, r, contract) for name, r in f.get("ranges", {}).items()}
    f["enums"] = resolve_enums(f.get("enums", {}), contract, f.get("objects", {}))
    f.setdefault("constants", {})
    f.setdefault("texts", {})
    f["operations"] = resolve_operations(f, contract)
    author_units.resolve(f)
    f["quantities"] = {name: resolve_quantity(f, name, q) for name, q in f.get("quantities", {}).items()}
    f["limit_signs"] = resolve_limit_signs(f.get("limit_signs", {"at_most": [], "at_least": []}))
    f["goal_kinds"] = resolve_goal_kinds(f.get("goal_kinds", {}))
    f["source_objects"] = f.get("objects", {})
    f["objects"] = {name: resolve_object(f, name, rows) for name, rows in f.get("objects", {}).items()}
    for name, form in f.get("formats", {}).items():
        if form.get("root") not in f["objects"]:
            raise FormatError(f"format {name}: its root {form.get('root')!r} is no object")
        if not form.get("schema", "").endswith(".schema.json"):
            raise FormatError(f"format {name}: its schema's file name must end in .schema.json")
        if f["constants"].get("schema_field") is None:
            raise FormatError("constants.schema_field: every format's root takes it")
        root = f["objects"][form["root"]]
        root.append({"name": f["constants"]["schema_field"], "type": "text",
                     "description": f["texts"].get("schema_field", "")})
        if any(other.get("root") == form["root"] for key, other in f["formats"].items() if key != name):
            raise FormatError(f"format {name}: its root {form['root']} is another format's root too")
    f["variants"] = {name: resolve_variants(f, name, rows) for name, rows in f.get("variants", {}).items()}
    f["refused_arguments"] = [resolve_refusal(f, entry) for entry in f.get("refused_arguments", [])]
    f["goals"] = resolve_goals(f)
    f["answer_texts"] = resolve_answer_texts(f.get("answer_texts", {}))
    for key, text in f["texts"].items():
        f["texts"][key] = expand(f, text, f"texts.{key}")
    return f


def resolve_range(name, r, contract):
    low = r.get("min")
    high = r.get("max")
    if "below" in r:
        value = contract
        for part in r["below"].split("."):
            if not isinstance(value, dict) or part not in value:
                raise FormatError(f"range {name}: the contract has no {r['below']}")
            value = value[part]
        high = value - 1
    if not isinstance(low, int) or not isinstance(high, int) or low > high:
        raise FormatError(f"range {name}: {low} to {high} is no range of integers")
    return {"min": low, "max": high, "why": r.get("why", "")}


def contract_enum(kind, contract):
    if kind == "input_buttons":
        return list(contract_generate.INPUT_BUTTONS), {name: contract["input"][name] for name in contract_generate.INPUT_BUTTONS}
    if kind == "control_codes":
        return list(contract["control_codes"]), dict(contract["control_codes"])
    return [entry["name"] for entry in contract_generate.operations(contract)], {}


def resolve_enums(enums, contract, source_objects=None):
    source_objects = source_objects or {}
    resolved = {}
    for name, e in enums.items():  # in file order, so `also` sees the ones above
        if "contract" in e and e["contract"] not in CONTRACT_ENUMS:
            raise FormatError(f"enum {name}: the contract has no {e['contract']!r}; it has {', '.join(CONTRACT_ENUMS)}")
        names, codes = contract_enum(e["contract"], contract) if "contract" in e else (list(e.get("values", [])), {})
        if "goals_of" in e:  # the goals of an object of the source, by name
            names = [row["name"] for row in source_objects.get(e["goals_of"], []) if "goal" in row]
        prefix = e.get("unlisted_prefix")
        listed = [n for n in names if not (prefix and n.startswith(prefix))]
        if "also" in e:
            if e["also"] not in resolved:
                raise FormatError(f"enum {name}: no enum {e['also']!r} above it")
            names, listed = names + resolved[e["also"]]["names"], listed + resolved[e["also"]]["listed"]
            codes.update(resolved[e["also"]]["codes"])
        if not names or len(set(names)) != len(names):
            raise FormatError(f"enum {name}: its names must be given, each once: {names}")
        if "choices_of" in e:  # one name for each of the choices the contract gives a field of this kind
            choices = [field.get("choices", []) for field in contract["settings_fields"] if field["kind"] == e["choices_of"]]
            if len(choices) != 1 or len(choices[0]) != len(names):
                raise FormatError(f"enum {name}: {len(names)} names, but the contract's {e['choices_of']} field has "
                                  f"{len(choices[0]) if len(choices) == 1 else 'no'} choices")
        resolved[name] = {"names": names, "listed": listed, "codes": codes}
    return resolved


def resolve_operations(f, contract):
    """Each instance operation with the text of what its "args" must hold."""
    operations = []
    for entry in contract_generate.operations(contract):
        parameters = entry.get("parameters", [])
        key = ("arguments_none", "arguments_one", "arguments_many")[min(len(parameters), 2)]
        if key not in f["texts"]:
            raise FormatError(f"texts.{key}: missing")
        text = f["texts"][key].format(count=len(parameters), parameters=", ".join(parameters), operation=entry["name"])
        operations.append({"name": entry["name"], "count": len(parameters), "parameters": parameters,
                           "expected": text})
    return operations


def expand(f, text, where):
    """Fills the {RANGE.min}, {ENUM.names}, {OBJECT.fields}, {constants.NAME}
    placeholders of a text."""
    def fill(match):
        owner, part = match.groups()
        if owner == "constants" and part in f["constants"]:
            return str(f["constants"][part])
        if owner in f["ranges"] and part in ("min", "max"):
            return str(f["ranges"][owner][part])
        if owner in f["enums"] and part in ("names", "quoted", "quoted_or"):
            names = f["enums"][owner]["listed"]
            quoted = [f'"{n}"' for n in names]
            if part == "names":
                return ", ".join(names)
            if part == "quoted":
                return ", ".join(quoted)
            return quoted[0] if len(quoted) == 1 else ", ".join(quoted[:-1]) + " or " + quoted[-1]
        if owner in f.get("objects", {}) and part == "fields" and isinstance(f["objects"][owner], list):
            return ", ".join(f'"{field["name"]}"' for field in f["objects"][owner] if "name" in field)
        raise FormatError(f"{where}: no fact {{{owner}.{part}}}")
    return PLACEHOLDER.sub(fill, text)


def resolve_value(f, value, where):
    """One value's type, with its range, enumeration, object and texts checked."""
    unknown = set(value) - FIELD_KEYS
    if unknown:
        raise FormatError(f"{where}: unknown keys {sorted(unknown)}")
    kind = value.get("type")
    if kind not in TYPES:
        raise FormatError(f"{where}: type {kind!r} is not one of {', '.join(TYPES)}")
    v = dict(value)
    if kind == "integer":
        if value.get("range") not in f["ranges"]:
            raise FormatError(f"{where}: no range {value.get('range')!r}")
        v["range_values"] = f["ranges"][value["range"]]
    if kind == "name" and value.get("enum") not in f["enums"]:
        raise FormatError(f"{where}: no enum {value.get('enum')!r}")
    if kind == "quantity":
        if value.get("quantity") not in f["quantities"]:
            raise FormatError(f"{where}: no quantity {value.get('quantity')!r}")
        v["expected"] = value.get("expected", f["quantities"][value["quantity"]]["expected"])
    if kind == "object" and value.get("object") not in f["source_objects"]:
        raise FormatError(f"{where}: no object {value.get('object')!r}")
    if kind == "list":
        if not isinstance(value.get("items"), dict):
            raise FormatError(f"{where}: a list needs its items")
        v["items"] = resolve_value(f, value["items"], where + ".items")
    if kind == "any":
        if len(value.get("alternatives", [])) < 2 or "expected" not in value:
            raise FormatError(f"{where}: `any` needs two alternatives or more, and the text of what is expected")
        v["alternatives"] = [resolve_value(f, a, f"{where}.alternatives[{i}]")
                             for i, a in enumerate(value["alternatives"])]
    if "refuse_prefix" in value and (kind != "text" or value["refuse_prefix"] not in f["constants"]):
        raise FormatError(f"{where}: refuse_prefix needs a text and a constant, not {value['refuse_prefix']!r}")
    for key in ("expected", "missing", "description"):
        if key in value:
            v[key] = expand(f, value[key], f"{where}.{key}")
    if "default" in value and not accepts(f, v, value["default"]):
        raise FormatError(f"{where}: its default {value['default']!r} is not one of its values")
    return v


def accepts(f, v, x):
    """Whether a plain value (a default) is one the type allows."""
    kind = v["type"]
    if kind == "integer":
        return isinstance(x, int) and not isinstance(x, bool) and v["range_values"]["min"] <= x <= v["range_values"]["max"]
    if kind == "number":
        return isinstance(x, (int, float)) and not isinstance(x, bool)
    if kind == "text":
        return isinstance(x, str)
    if kind == "name":
        return x in f["enums"][v["enum"]]["names"]
    if kind == "any":
        return any(accepts(f, a, x) for a in v["alternatives"])
    if kind == "boolean":
        return isinstance(x, bool)
    return False


def resolve_quantity(f, name, q):
    """A quantity: its units with their factors, its words, what a bare number is
    and the numbers it takes."""
    where = f"quantities.{name}"
    unknown = set(q) - {"expected", "example", "units", "words", "bare", "minimum", "maximum", "above", "fraction"}
    if unknown:
        raise FormatError(f"{where}: unknown keys {sorted(unknown)}")
    if "expected" not in q or "example" not in q:
        raise FormatError(f"{where}: needs `expected` and `example`")
    bare = q.get("bare", "none")
    if bare not in BARE_MEANINGS:
        raise FormatError(f"{where}: bare {bare!r} is not one of {', '.join(BARE_MEANINGS)}")
    units, words = author_units.quantity_units(f, where, q.get("units", [])), q.get("words", [])
    if not units and not words and bare == "none":
        raise FormatError(f"{where}: takes no unit, no word and no bare number")
    for unit, factor in units:
        if not unit or not isinstance(factor, (int, float)) or factor <= 0:
            raise FormatError(f"{where}: unit {unit!r} with factor {factor!r}")
    if "minimum" in q and "above" in q:
        raise FormatError(f"{where}: a minimum or a number it must be above, not both")
    fraction = q.get("fraction")
    if fraction is not None and fraction not in q.get("units", []):
        raise FormatError(f"{where}: fraction {fraction!r} is not one of its units")
    return {"fraction": f["units"][fraction]["factor"] if fraction else 0,
            "name": name, "expected": expand(f, q["expected"], where), "example": q["example"], "units": units,
            "words": words, "bare": bare, "minimum": q.get("minimum", q.get("above")), "maximum": q.get("maximum"),
            "above": "above" in q}


def resolve_limit_signs(signs):
    if set(signs) != {"at_most", "at_least"} or not all(
            isinstance(t, str) and t for side in signs.values() for t in side):
        raise FormatError("limit_signs: at_most and at_least, each a list of texts")
    return signs


def resolve_goal_kinds(kinds):
    for kind, unit in kinds.items():
        if unit not in GOAL_UNITS:
            raise FormatError(f"goal_kinds.{kind}: unit {unit!r} is not one of {', '.join(GOAL_UNITS)}")
    return kinds


def resolve_goals(f):
    """The goals of every object whose fields carry `goal`: each goal's parts are
    its own quantity, the fields of its object (for a goal of several), or none
    (a flag)."""
    goals = []
    for object_name, fields in f["objects"].items():
        for field in fields:
            if "goal" not in field:
                continue
            where = f"object {object_name}, field {field['name']}"
            goal = field["goal"]
            if set(goal) - GOAL_KEYS or not {"kind", "option", "label"} <= set(goal):
                raise FormatError(f"{where}: goal takes {', '.join(sorted(GOAL_KEYS))}, with kind, option and label")
            if goal["kind"] not in f["goal_kinds"]:
                raise FormatError(f"{where}: no goal kind {goal['kind']!r}")
            if field["type"] == "quantity":
                parts = [{"name": field["name"], "metavar": field.get("metavar"), "quantity": field["quantity"],
                          "optional": False, "limit": bool(field.get("limit"))}]
            elif field["type"] == "boolean":
                parts = []
            else:
                objects = [a["object"] for a in field.get("alternatives", []) if a["type"] == "object"]
                if len(objects) != 1:
                    raise FormatError(f"{where}: a goal of several parts is one object of them")
                parts = [{"name": part["name"], "metavar": part.get("metavar"), "quantity": part.get("quantity"),
                          "optional": "missing" not in part, "limit": bool(part.get("limit"))}
                         for part in f["objects"][objects[0]]]
            for part in parts:
                if part["quantity"] is None or not part["metavar"]:
                    raise FormatError(f"{where}: each of its parts needs a quantity and a metavar")
            if len(parts) > 3:
                raise FormatError(f"{where}: more than 3 parts")
            goals.append({"key": field["name"], "option": goal["option"], "kind": goal["kind"], "parts": parts,
                          "repeats": bool(goal.get("repeats")), "more": bool(goal.get("more")), "label": goal["label"],
                          "help": field.get("description", ""), "object": object_name})
    if len({g["option"] for g in goals}) != len(goals):
        raise FormatError("goals: two goals share a command-line option")
    return goals


def resolve_answer_texts(groups):
    for group, texts in groups.items():
        if not isinstance(texts, dict) or not all(isinstance(t, str) for t in texts.values()):
            raise FormatError(f"answer_texts.{group}: a table of texts")
    return groups


def resolve_object(f, name, rows):
    fields = []
    for index, row in enumerate(rows):
        if "contract" in row:
            if row["contract"] != "settings_fields" or len(row) != 1:
                raise FormatError(f"object {name}: only the contract's settings_fields can be taken, and alone")
            fields += settings_fields(f)
            continue
        fields.append(resolve_value(f, row, f"object {name}, field {row.get('name', index)}"))
    names = [field.get("name") for field in fields]
    if None in names or len(set(names)) != len(names):
        raise FormatError(f"object {name}: every field needs a name, each once: {names}")
    return fields


def settings_fields(f):
    """The contract's settings fields, typed by their kind."""
    kinds = f.get("kinds", {})
    descriptions = f.get("settings_descriptions", {})
    fields = []
    for entry in f["contract"]["settings_fields"]:
        if entry["kind"] not in kinds:
            raise FormatError(f"kinds: no {entry['kind']!r}, the kind of the contract's {entry['name']}")
        if entry["name"] not in descriptions:
            raise FormatError(f"settings_descriptions: no description of {entry['name']}")
        field = resolve_value(f, dict(kinds[entry["kind"]], name=entry["name"], description=descriptions[entry["name"]]),
                              f"kinds.{entry['kind']}")
        field["kind"] = entry["kind"]
        # The contract's default, as an author writes it: a mask as its list of
        # directions, a choice by its name.
        field["default"] = entry["default"]
        names = [f["enums"][a["enum"]]["names"] for a in field.get("alternatives", []) if a["type"] == "name"]
        if item_range(field) is not None:
            field["default"] = [d for d in range(32) if entry["default"] >> d & 1]
        elif names and 0 <= entry["default"] < len(names[0]):
            field["default"] = names[0][entry["default"]]
        fields.append(field)
    extra = set(descriptions) - {entry["name"] for entry in f["contract"]["settings_fields"]}
    if extra:
        raise FormatError(f"settings_descriptions: the contract has no settings field {sorted(extra)}")
    return fields


def resolve_variants(f, object_name, rows):
    if object_name not in f["objects"]:
        raise FormatError(f"variants.{object_name}: no such object")
    pool = {field["name"]: field for field in f["objects"][object_name]}
    tags = set()
    variants = []
    for row in rows:
        where = f"variants.{object_name}.{row.get('name')}"
        when = {}
        for tag, values in row.get("when", {}).items():
            if tag not in pool:
                raise FormatError(f"{where}: no field {tag} to tell it by")
            tags.add(tag)
            enums = [pool[tag]] if pool[tag]["type"] == "name" else pool[tag].get("alternatives", [])
            known = [e["enum"] for e in enums if e["type"] == "name"]
            expanded = []
            for value in values:
                if value.startswith("@"):
                    if value[1:] not in f["enums"]:
                        raise FormatError(f"{where}: no enum {value}")
                    expanded += f["enums"][value[1:]]["names"]
                elif any(value in f["enums"][e]["names"] for e in known):
                    expanded.append(value)
                else:
                    raise FormatError(f"{where}: {tag} cannot be {value!r}")
            when[tag] = expanded
        if not when:
            raise FormatError(f"{where}: says nothing of `when`")
        for field in row.get("fields", []) + list(row.get("required", {})) + row.get("either", []):
            if field not in pool:
                raise FormatError(f"{where}: no field {field} in object {object_name}")
            if field not in row.get("fields", []):
                raise FormatError(f"{where}: {field} is required or chosen but not one of its fields")
        if row.get("either") and len(row["either"]) != 2:
            raise FormatError(f"{where}: `either` names two fields")
        variants.append({"name": row.get("name"), "when": when, "fields": row.get("fields", []),
                         "required": {k: expand(f, t, where) for k, t in row.get("required", {}).items()},
                         "either": row.get("either", [])})
    # Every value of the tags is taken by some variant, and every field by some variant.
    for tag in tags:
        enum = f["enums"][pool[tag]["enum"]] if pool[tag]["type"] == "name" else None
        covered = {value for variant in variants for value in variant["when"].get(tag, [])}
        if enum is not None and set(enum["names"]) != covered:
            raise FormatError(f"variants.{object_name}: {tag} may be {sorted(set(enum['names']) ^ covered)}, "
                              "which no variant takes or its enum does not have")
    used = tags | {name for name, field in pool.items() if "missing" in field}
    used |= {field for variant in variants for field in variant["fields"]}
    if set(pool) - used:
        raise FormatError(f"variants.{object_name}: no variant takes {sorted(set(pool) - used)}")
    return variants


def resolve_refusal(f, entry):
    operation = next((o for o in f["operations"] if o["name"] == entry.get("operation")), None)
    if operation is None or not 0 <= entry.get("index", -1) < operation["count"]:
        raise FormatError(f"refused_arguments: {entry.get('operation')} has no argument {entry.get('index')}")
    codes = f["contract"]["control_codes"]
    if not entry.get("codes") or any(code not in codes for code in entry["codes"]):
        raise FormatError(f"refused_arguments: {entry.get('codes')} are not all control codes")
    return {"operation": operation["name"], "index": entry["index"], "codes": [codes[c] for c in entry["codes"]],
            "expected": expand(f, entry["expected"], "refused_arguments")}


# ---- C++ ----------------------------------------------------------------------

def cpp_string(text):
    return "nullptr" if text is None else json.dumps(text)  # a JSON string is a valid C++ literal here


def cpp_name(name):
    """state_file_prefix, thrustPower, $schema -> kStateFilePrefix, kThrustPower, kSchema."""
    return "k" + "".join(part[:1].upper() + part[1:] for part in re.split(r"[^A-Za-z0-9]+", name) if part)


def integer_range(v):
    """The range of an integer value, or of the integers among its alternatives."""
    if v["type"] == "integer":
        return v["range_values"]
    for alternative in v.get("alternatives", []):
        if alternative["type"] == "integer":
            return alternative["range_values"]
    return None


def item_range(v):
    for candidate in [v] + v.get("alternatives", []):
        if candidate["type"] == "list" and candidate["items"]["type"] == "integer":
            return candidate["items"]["range_values"]
    return None


def cpp_range(r):
    return "{0, 0}" if r is None else f"{{{r['min']}, {r['max']}}}"


def cpp_names(lines, name, names):
    lines.append(f"inline constexpr const char* {name}Items[] = {{{', '.join(cpp_string(n) for n in names)}}};")
    lines.append(f"inline constexpr Names {name} = {{{name}Items, {len(names)}}};")


def cpp_field(v):
    default = v.get("default")
    integer = default if isinstance(default, int) and not isinstance(default, bool) else 0
    name = default if isinstance(default, str) else None
    items = v.get("items", {})
    return (f'inline constexpr Field {cpp_name(v["name"])} = {{{cpp_string(v["name"])}, '
            f'{cpp_range(integer_range(v))}, {cpp_range(item_range(v))}, {cpp_string(v.get("expected", ""))}, '
            f'{cpp_string(items.get("expected", ""))}, {cpp_string(v.get("missing"))}, {integer}, {cpp_string(name)}}};')


CPP_TYPES = """struct Range {
    int64_t min;
    int64_t max;
};
struct Names {
    const char* const* items;
    int count;
    constexpr const char* const* begin() const { return items; }
    constexpr const char* const* end() const { return items + count; }
};
// A field of an object: what a message says of it, and the value it takes when
// left out.
struct Field {
    const char* name;
    Range range;               // an integer's, or the integers' among its alternatives
    Range itemRange;           // a list's integers'
    const char* expected;      // when the value is wrong; "" for the type's own text
    const char* itemExpected;  // when a list's element is wrong; "" for the type's own text
    const char* missing;       // when a required field is left out; nullptr when it may be
    int64_t defaultValue;      // an integer's, or 0
    const char* defaultName;   // a name's, or nullptr
};
struct OperationArguments {
    const char* operation;
    const char* expected;  // what its "args" must hold
};
struct RefusedArgument {
    const char* operation;
    int index;
    int32_t codes[2];
    int codeCount;
    const char* expected;
};"""


def cpp_header(f):
    lines = [f"// {NOTICE}", "// The files authors write, as constexpr tables for the tools' readers.", "#pragma once",
             "#include <stdint.h>", "", "namespace formats {", "", CPP_TYPES, "", "// Integer ranges."]
    lines += [f"inline constexpr Range {cpp_name(name)}Range = {cpp_range(r)};  // {r['why']}".rstrip(" /")
              for name, r in f["ranges"].items()]
    lines += ["", "// Constants."]
    lines += [f"inline constexpr const char* {cpp_name(name)} = {cpp_string(str(value))};"
              for name, value in f["constants"].items()]
    lines += ["", "// Each format's schema, as the files the tools write name it beside themselves."]
    lines += [f"inline constexpr const char* {cpp_name(name)}Schema = {cpp_string(form['schema'])};"
              for name, form in f["formats"].items()]
    lines += ["", "// The shapes of what messages say was expected."]
    lines += [f"inline constexpr const char* {cpp_name(name)}Text = {cpp_string(text)};" for name, text in f["texts"].items()]
    lines += ["", "// Enumerations."]
    for name, enum in f["enums"].items():
        cpp_names(lines, cpp_name(name) + "Names", enum["names"])
        if enum["codes"]:
            codes = ", ".join(str(enum["codes"][n]) for n in enum["names"])
            lines.append(f"inline constexpr int64_t {cpp_name(name)}Codes[] = {{{codes}}};  // of each name, in order")
    lines += ["", "// What each operation's \"args\" must hold."]
    lines += ["inline constexpr OperationArguments kOperationArguments[] = {"]
    lines += [f"    {{{cpp_string(o['name'])}, {cpp_string(o['expected'])}}}," for o in f["operations"]] + ["};"]
    lines += ["inline constexpr RefusedArgument kRefusedArguments[] = {"]
    for r in f["refused_arguments"]:
        codes = ", ".join(str(c) for c in (r["codes"] + [0, 0])[:2])
        lines.append(f"    {{{cpp_string(r['operation'])}, {r['index']}, {{{codes}}}, {len(r['codes'])}, "
                     f"{cpp_string(r['expected'])}}},")
    lines += ["};", "", "// Settings fields, by the contract's kind of field."]
    lines += ["namespace kinds {"] + [cpp_field(dict(resolve_kind(f, kind), name=kind)) for kind in f.get("kinds", {})]
    lines += ["}  // namespace kinds"]
    for name, fields in f["objects"].items():
        lines += ["", f"// The object {name}: its fields in order, then each one.", f"namespace {name} {{"]
        cpp_names(lines, "kFields", [field["name"] for field in fields])
        lines += [cpp_field(field) for field in fields]
        for variant in f["variants"].get(name, []):
            lines += [f"namespace {variant['name']} {{"]
            lines += [f"inline constexpr const char* {cpp_name(tag)} = {cpp_string(values[0])};  // what tells it apart"
                      for tag, values in variant["when"].items() if len(values) == 1]
            cpp_names(lines, "kFields", variant_fields(f, name, variant))
            if variant["either"]:
                cpp_names(lines, "kFieldsWith" + cpp_name(variant["either"][1])[1:],
                          variant_fields(f, name, variant, second=True))
            lines += [f"inline constexpr const char* kMissing{cpp_name(field)[1:]} = {cpp_string(text)};"
                      for field, text in variant["required"].items()]
            lines += [f"}}  // namespace {variant['name']}"]
        lines += [f"}}  // namespace {name}"]
    lines += cpp_goals(f)
    lines += ["", "}  // namespace formats", ""]
    return "\n".join(lines)


def camel(name):
    """acceleration_or_setting, half-turn -> AccelerationOrSetting, HalfTurn."""
    return "".join(part[:1].upper() + part[1:] for part in re.split(r"[^A-Za-z0-9]+", name) if part)


def cpp_number(x, none):
    return none if x is None else repr(float(x))


CPP_GOAL_TYPES = """enum class Bare : uint8_t { None, Setting, Direction, Player, Percent };
struct UnitFactor {
    const char* text;
    double factor;  // to the quantity's own unit
};
struct Word {
    const char* text;
    double value;
};
// How a quantity is written: its units, its words, what a bare number is, and
// the numbers it takes (in its own unit, after a unit's factor: 1turn is 360deg).
struct QuantityFacts {
    const char* name;
    const char* expected;  // what a message says it takes
    const char* example;
    const UnitFactor* units;
    int unitCount;
    const Word* words;
    int wordCount;
    Bare bare;
    double minimum;
    double maximum;
    bool aboveMinimum;  // the minimum itself excluded
    double fraction;    // a fraction of whole numbers without a unit ("1/4") is that share of this much; 0: none
};
constexpr int kMaxGoalParts = 3;
struct GoalPart {
    const char* name;     // in a goals file
    const char* metavar;  // on the command line
    Quantity quantity;
    bool optional;
    bool limit;  // may be a limit (<=40px/s2) instead of a target: the part a goal is measured by
};
// A goal of the goals format: its name in a file and the page's link, its
// command-line option, the kind the tuning measures, its parts.
struct GoalKey {
    const char* key;
    const char* option;
    GoalKind kind;
    GoalPart parts[kMaxGoalParts];
    int partCount;
    bool repeats;  // a file may give a list, the command line the option again
    bool more;     // the page keeps it under "More goals"
    const char* label;
    const char* help;
};
// A field of the goals file beside the goals: the tolerance, the preferred goals.
struct GoalOption {
    const char* key;
    const char* metavar;
    const char* help;
};"""


def cpp_goals(f):
    """The goals of `torvane tune`: kinds, quantities, goal keys and the answer's texts."""
    if not f["goals"]:
        return []
    kinds = list(f["goal_kinds"])
    lines = ["", "// ---- The goals of torvane tune: what the tuning measures, how values are written ----",
             "enum class GoalKind : uint8_t { " + ", ".join(kinds) + " };",
             f"inline constexpr int kGoalKindCount = {len(kinds)};",
             "enum class Unit : uint8_t { " + ", ".join(camel(u) for u in GOAL_UNITS) + " };",
             "// The unit of each kind's target and measured figure.",
             "inline constexpr Unit kKindUnits[] = {" + ", ".join(f"Unit::{camel(f['goal_kinds'][k])}" for k in kinds) + "};",
             "enum class Quantity : uint8_t { " + ", ".join(camel(q) for q in f["quantities"]) + " };",
             CPP_GOAL_TYPES]
    for name, q in f["quantities"].items():
        units = ", ".join(f"{{{cpp_string(u)}, {float(factor)!r}}}" for u, factor in q["units"]) or "{nullptr, 0}"
        words = ", ".join(f"{{{cpp_string(w)}, {float(value)!r}}}" for w, value in q["words"]) or "{nullptr, 0}"
        lines.append(f"inline constexpr UnitFactor k{camel(name)}Units[] = {{{units}}};")
        lines.append(f"inline constexpr Word k{camel(name)}Words[] = {{{words}}};")
    lines.append("inline constexpr QuantityFacts kQuantities[] = {")
    for name, q in f["quantities"].items():
        lines.append(f"    {{{cpp_string(name)}, {cpp_string(q['expected'])}, {cpp_string(q['example'])}, k{camel(name)}Units, "
                     f"{len(q['units'])}, k{camel(name)}Words, {len(q['words'])}, Bare::{camel(q['bare'])}, "
                     f"{cpp_number(q['minimum'], '-1e300')}, {cpp_number(q['maximum'], '1e300')}, "
                     f"{'true' if q['above'] else 'false'}, {float(q['fraction'])!r}}},")
    lines += ["};", "inline constexpr GoalKey kGoalKeys[] = {"]
    for g in f["goals"]:
        parts = ", ".join(f"{{{cpp_string(p['name'])}, {cpp_string(p['metavar'])}, Quantity::{camel(p['quantity'])}, "
                          f"{'true' if p['optional'] else 'false'}, {'true' if p['limit'] else 'false'}}}"
                          for p in g["parts"])
        lines.append(f"    {{{cpp_string(g['key'])}, {cpp_string(g['option'])}, GoalKind::{g['kind']}, {{{parts}}}, "
                     f"{len(g['parts'])}, {'true' if g['repeats'] else 'false'}, {'true' if g['more'] else 'false'}, "
                     f"{cpp_string(g['label'])}, {cpp_string(g['help'])}}},")
    lines += ["};", f"inline constexpr int kGoalKeyCount = {len(f['goals'])};"]
    signs = f["limit_signs"]
    lines.append("// The signs a limit starts with, each spelling the command line, a file and the page take.")
    for side in ("at_most", "at_least"):
        lines.append(f"inline constexpr const char* k{camel(side)}Signs[] = {{{', '.join(cpp_string(t) for t in signs[side])}}};")
        lines.append(f"inline constexpr int k{camel(side)}SignCount = {len(signs[side])};")
    for field in goal_options(f):
        lines.append(f"inline constexpr GoalOption {cpp_name(field['name'])}Option = {{{cpp_string(field['name'])}, "
                     f"{cpp_string(field['metavar'])}, {cpp_string(field.get('description', ''))}}};")
        if field["type"] == "quantity":
            lines.append(f"inline constexpr Quantity {cpp_name(field['name'])}Quantity = Quantity::{camel(field['quantity'])};")
    lines += ["", "// The answer's words: templates the tuning fills (tuning/answer_text.h).", "namespace answer_texts {"]
    for group, texts in f["answer_texts"].items():
        lines.append(f"namespace {group} {{")
        lines += [f"inline constexpr const char* {name} = {cpp_string(text)};" for name, text in texts.items()]
        lines.append(f"}}  // namespace {group}")
    lines.append("}  // namespace answer_texts")
    return lines


def goal_options(f):
    """The fields beside the goals of the objects that hold goals, those the command line takes."""
    holders = {g["object"] for g in f["goals"]}
    return [field for name in holders for field in f["objects"][name] if "goal" not in field and "metavar" in field]


def resolve_kind(f, kind):
    return resolve_value(f, f["kinds"][kind], f"kinds.{kind}")


def variant_fields(f, object_name, variant, second=False):
    """The fields a variant takes: the ones every variant must have and its tags,
    then its own; of an `either` pair only the first, or with `second` only the
    second."""
    own = variant["fields"]
    names = [field["name"] for field in f["objects"][object_name]
             if field["name"] not in own and ("missing" in field or field["name"] in variant["when"])]
    skip = variant["either"][0 if second else 1] if variant["either"] else None
    return names + [field for field in variant["fields"] if field != skip]


# ---- JavaScript ---------------------------------------------------------------

def javascript_module(f):
    # The page reads authors' files with the simulator's own readers
    # (readers.wasm); it takes from here only what its panels and its writer show.
    values = {
        "RANGES": {name: [r["min"], r["max"]] for name, r in f["ranges"].items()},
        "ENUMS": {name: enum["names"] for name, enum in f["enums"].items()},
        # The goals of `torvane tune`, for the page's Goals panel; quantities in
        # the order tune.wasm's answers count them.
        "QUANTITIES": [dict(q, units=[u for u, _ in q["units"]], words=[w for w, _ in q["words"]])
                       for q in f["quantities"].values()],
        "LIMIT_SIGNS": {"atMost": f["limit_signs"]["at_most"], "atLeast": f["limit_signs"]["at_least"]},
        # The readers' words the page says too, of a link it reads as a file.
        "TEXTS": {camel(name)[:1].lower() + camel(name)[1:]: f["texts"][name] for name in (
            "given_twice", "did_you_mean", "goal_bad_value", "goal_limit_not_plain", "goal_takes_no_limit",
            "goal_missing_part", "goal_extra_part", "goal_extra_parts")},
        "GOAL_KEYS": [{key: g[key] for key in ("key", "option", "kind", "parts", "repeats", "more", "label", "help")}
                      for g in f["goals"]],
    }
    lines = [f"// {NOTICE}", "// The files authors write, as tables for the page's panels and its writer.", ""]
    lines += [f"export const {name} = Object.freeze({json.dumps(value, ensure_ascii=False)});"
              for name, value in values.items()]
    return "\n".join(lines) + "\n"


# ---- JSON Schema ----------------------------------------------------------------

def schema_value(f, v):
    kind = v["type"]
    if kind == "integer":
        s = {"type": "integer", "minimum": v["range_values"]["min"], "maximum": v["range_values"]["max"]}
    elif kind == "number":
        s = {"type": "number"}
    elif kind == "text":
        s = {"type": "string"}
        if "refuse_prefix" in v:
            s["not"] = {"pattern": "^" + re.escape(f["constants"][v["refuse_prefix"]])}
    elif kind == "name":
        s = {"enum": f["enums"][v["enum"]]["names"]}
        if v.get("place"):  # or one of several goals of a name that repeats: "stop[1]"
            repeating = [g["key"] for g in f["goals"] if g["repeats"]]
            pattern = f"^({'|'.join(re.escape(k) for k in repeating)})\\[[0-9]{{1,2}}\\]$"
            s = {"anyOf": [s, {"type": "string", "pattern": pattern}]}
    elif kind == "object":
        s = {"$ref": f"#/$defs/{v['object']}"}
    elif kind == "quantity":
        s = schema_quantity(f["quantities"][v["quantity"]], f["limit_signs"] if v.get("limit") else None)
    elif kind == "boolean":
        s = {"type": "boolean"}
    elif kind == "list":
        s = {"type": "array", "items": schema_value(f, v["items"])}
        if "min_items" in v:
            s["minItems"] = v["min_items"]
    else:
        s = {"anyOf": [schema_value(f, a) for a in v["alternatives"]]}
    if "description" in v:
        s = {"description": v["description"], **s}
    if "default" in v and kind != "object":
        s["default"] = v["default"]
    return s


# The tuning's reader of a quantity's text (tuning/goal_reader.cpp): blanks
# (spaces, tabs) around it, a number of at most 18 digits with an optional sign
# and point, one blank at most before the unit; the number itself within the
# quantity's range, whole where a bare number is a setting, a direction or a
# player, and a bare setting at most the largest 32-bit signed value.
BLANK = "[ \\t]"
MOST_DIGITS = 18
LARGEST_SETTING = 2147483647
ZERO = r"(0+([.]0*)?|[.]0+)"


def pattern_below(n):
    """Whole numbers from 0 to n - 1, written without leading zeros."""
    digits = str(n)
    choices = [f"[0-9]{{1,{len(digits) - 1}}}"] if len(digits) > 1 else []
    for i, d in enumerate(digits):
        low = 1 if i == 0 and len(digits) > 1 else 0
        if int(d) > low:
            top = int(d) - 1
            rest = f"[0-9]{{{len(digits) - i - 1}}}" if i < len(digits) - 1 else ""
            choices.append(f"{digits[:i]}[{low}-{top}]{rest}")
    return "(" + "|".join(choices) + ")" if choices else None


def pattern_number(q, whole, most=None):
    """A number as the reader takes it for this quantity: its sign, its range,
    whole or not, up to `most` (else the quantity's maximum)."""
    most = q["maximum"] if most is None else most
    fraction = "([.]0*)?" if whole else "([.][0-9]*)?"
    if most is None:
        magnitude = r"([0-9]+([.]0*)?|[.]0+)" if whole else QUANTITY_NUMBER
    else:
        # Below the maximum with any fraction (or none, when whole), or the maximum itself.
        whole_most = int(most)
        below = pattern_below(whole_most)
        choices = [f"{below}{fraction}"] if below else []
        choices += [f"{whole_most}([.]0*)?", "[.]0+" if whole else "[.][0-9]+"]
        magnitude = "0*(" + "|".join(choices) + ")"
    digits = f"(?!([.]?[0-9]){{{MOST_DIGITS + 1}}})"
    if q["minimum"] is None:
        return f"[+-]?{digits}{magnitude}"
    # A minimum of 0: no negative number, but -0 where 0 itself is taken; above 0: not 0.
    not_zero = f"(?!{ZERO}(?![0-9.]))" if q["above"] else ""
    minus_zero = "" if q["above"] else f"|-{ZERO}"
    return f"([+]?{digits}{not_zero}{magnitude}{minus_zero})"


def schema_quantity(q, limit_signs=None):
    """A quantity as a text of a number and its unit, or a word; or a bare number.
    A part that may be a limit takes a limit's sign (and blanks) before a number
    with its unit."""
    whole = q["bare"] not in ("none", "percent")
    choices = []
    if q["units"]:
        sign = ""
        if limit_signs:
            signs = limit_signs["at_most"] + limit_signs["at_least"]
            sign = f"(({'|'.join(re.escape(t) for t in signs)}){BLANK}*)?"
        # The maximum holds for the value the unit makes (1turn is 360deg), so
        # each unit takes numbers up to the maximum over its factor.
        by_most = {}
        for unit, factor in q["units"]:
            most = None if q["maximum"] is None else q["maximum"] / factor
            if most is not None and most != int(most):
                raise FormatError(f"quantities.{q['name']}: unit {unit!r} makes the maximum {q['maximum']} a fraction")
            by_most.setdefault(most, []).append(unit)
        for most, spellings in by_most.items():
            number = pattern_number(q, False, None if most is None else int(most))
            choices.append(f"{sign}{number}{BLANK}?({'|'.join(re.escape(u) for u in spellings)})")
    if q["bare"] != "none":
        choices.append(pattern_number(q, whole, LARGEST_SETTING if whole and q["maximum"] is None else None))
    if q["fraction"]:
        # Two whole numbers; that the share is in the quantity's range is beyond a pattern.
        choices.append("[0-9]+/[0-9]+")
    choices += [re.escape(w) for w, _ in q["words"]]
    text = {"type": "string", "pattern": f"^{BLANK}*(" + "|".join(choices) + f"){BLANK}*$"}
    if q["bare"] == "none":
        return text
    bare = {"type": "integer" if whole else "number"}
    if q["minimum"] is not None:
        bare["exclusiveMinimum" if q["above"] else "minimum"] = q["minimum"]
    if q["maximum"] is not None or whole:
        bare["maximum"] = q["maximum"] if q["maximum"] is not None else LARGEST_SETTING
    return {"anyOf": [bare, text]}


def schema_object(f, name):
    fields = f["objects"][name]
    if name in f["variants"]:
        return schema_variants(f, name)
    s = {"type": "object", "properties": {field["name"]: schema_value(f, field) for field in fields},
         "additionalProperties": False}
    required = [field["name"] for field in fields if "missing" in field]
    if required:
        s["required"] = required
    return s


def tag_enums(f, object_name, tag):
    """The enumerations a tag's value may come from."""
    field = next(field for field in f["objects"][object_name] if field["name"] == tag)
    return [f["enums"][v["enum"]] for v in [field] + field.get("alternatives", []) if v["type"] == "name"]


def schema_condition(f, object_name, tag_values):
    """A tag holds one of these names, or one of their codes (a control code may
    be written by name or by number)."""
    properties = {}
    for tag, values in tag_values.items():
        codes = [enum["codes"][n] for enum in tag_enums(f, object_name, tag) for n in values if n in enum["codes"]]
        properties[tag] = {"const": values[0]} if len(values) == 1 and not codes else {"enum": values + codes}
    return {"properties": properties, "required": list(tag_values)}


def schema_variant(f, object_name, variant, operation=None):
    pool = {field["name"]: field for field in f["objects"][object_name]}
    properties = {}
    for name in variant_fields(f, object_name, variant) + variant["either"][1:]:
        # Fields every variant has, and the tags, are checked before the variant is chosen.
        checked = "missing" in pool[name] or name in variant["when"]
        properties[name] = True if checked else schema_value(f, pool[name])
        if name in variant["required"] and not checked:
            properties[name].pop("default", None)  # a default means nothing where the field is required
    s = {"properties": properties, "additionalProperties": False}
    required = [name for name in variant["required"] if name not in variant["when"]]
    if variant["either"]:
        required = [name for name in required if name not in variant["either"]]
        s["oneOf"] = [{"required": [name]} for name in variant["either"]]
    if operation is not None:  # an instance operation: exactly its arguments
        item = schema_value(f, pool["args"]["items"])
        prefix = [item] * operation["count"]
        for refusal in f["refused_arguments"]:
            if refusal["operation"] == operation["name"]:
                prefix[refusal["index"]] = {"allOf": [item, {"not": {"enum": refusal["codes"]}}]}
        args = {"description": operation["expected"], "type": "array", "maxItems": operation["count"]}
        if prefix:
            args.update(prefixItems=prefix, minItems=operation["count"])
        properties["args"] = args
        if operation["count"]:
            required.append("args")
    if required:
        s["required"] = required
    return s


def schema_variants(f, name):
    """The fields every variant has, then an if/then per variant. Variants told
    apart by more than one tag (a control code after "do") are tried in order, as
    the readers do: if/then/else. An instance operation's variant splits into one
    per operation, for their counts of arguments."""
    fields = f["objects"][name]
    base = {field["name"]: schema_value(f, field) for field in fields if "missing" in field}
    groups = []  # runs of variants that share their first tag's values
    for variant in f["variants"][name]:
        tag, values = next(iter(variant["when"].items()))
        if "args" in variant["fields"] and set(values) <= {o["name"] for o in f["operations"]}:
            for operation in (o for o in f["operations"] if o["name"] in values):
                groups.append([(schema_condition(f, name, {tag: [operation["name"]]}),
                                schema_variant(f, name, variant, operation))])
            continue
        branch = (schema_condition(f, name, variant["when"]), schema_variant(f, name, variant))
        if groups and groups[-1][0][0]["properties"].get(tag) == branch[0]["properties"][tag]:
            groups[-1].append(branch)
        else:
            groups.append([branch])
    rules = []
    for group in groups:
        chain = {}
        for condition, then in reversed(group):
            chain = {"if": condition, "then": then, **({"else": chain} if chain else {})}
        rules.append(chain)
    return {"type": "object", "properties": base, "required": list(base), "allOf": rules}


def referenced_objects(f, name, seen):
    """The objects a root reaches, in the order first met."""
    if name in seen:
        return
    seen.append(name)

    def walk(v):
        if v.get("type") == "object":
            referenced_objects(f, v["object"], seen)
        for inner in [v.get("items")] + v.get("alternatives", []):
            if inner:
                walk(inner)
    for field in f["objects"][name]:
        walk(field)


def json_schema(f, format_name):
    form = f["formats"][format_name]
    reached = []
    referenced_objects(f, form["root"], reached)
    schema = {"$schema": DRAFT, "title": form["title"], "description": form["description"],
              **schema_object(f, form["root"])}
    defs = {name: schema_object(f, name) for name in reached[1:]}
    if defs:
        schema["$defs"] = defs
    return json.dumps(schema, indent=2, ensure_ascii=False) + "\n"


def schemas(f):
    """{file name: text} of every format's schema."""
    return {form["schema"]: json_schema(f, name) for name, form in f["formats"].items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("formats")
    parser.add_argument("contract")
    parser.add_argument("output")
    options = parser.parse_args()
    try:
        f = load(options.formats, options.contract)
    except (FormatError, author_units.UnitError) as error:
        sys.exit(f"{options.formats}: {error}")
    out = Path(options.output)
    write = contract_generate.write_if_changed  # leaves an unchanged output alone
    write(out / "formats" / "author_formats.h", cpp_header(f))
    write(out / "author-formats.js", javascript_module(f))
    write(out / "formats" / "author_units.h", author_units.cpp_header(f))
    write(out / "author-units.js", author_units.javascript_module(f))
    for name, text in schemas(f).items():
        write(out / "formats" / name, text)


if __name__ == "__main__":
    main()
