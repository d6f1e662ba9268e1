#!/usr/bin/python3
"""Turns host_contract.toml into what each language needs: a C++ header of
constexpr tables (with the list of the instance operations a host calls), a
Python module, a JavaScript module, the module's .def file and its resource
script (the string table filled into a template). The build runs it; its
outputs live in the build tree only.

usage: generate.py CONTRACT.toml OUTPUT_DIR [--rc-template Torvane.rc.in]"""

import argparse
import json
import re
import tomllib
from pathlib import Path

NOTICE = "Generated from contract/host_contract.toml by contract/generate.py: do not edit."
KINDS = ("amount", "directions", "player", "button", "value")
INPUT_BUTTONS = ("up", "down", "left", "right", "fire1", "fire2")  # the bits of a player's input byte
SETTING_NAME = re.compile(r"[a-z][A-Za-z0-9]*")
RECORD_TYPES = {"double": ("double", "<d"), "int32": ("int32_t", "<i"), "uint32": ("uint32_t", "<I")}


class ContractError(Exception):
    pass


def load(path):
    with open(path, "rb") as source:
        contract = tomllib.load(source)
    check(contract)
    return contract


def check(c):
    """Refuses a contract that contradicts itself, so no language gets a bad table."""
    block = c["settings_block"]
    at = 1
    for field in c["settings_fields"]:
        # Each language names the field by this word (C++'s contract::setting, the
        # page's exports), beside the other names, which all begin in capitals.
        if not SETTING_NAME.fullmatch(field["name"]):
            raise ContractError(f"settings field {field['name']!r}: a name is a word of letters and digits "
                                "beginning with a small letter")
        if field["offset"] != at:
            raise ContractError(f"settings field {field['name']} at {field['offset']}, expected {at}")
        if field["kind"] not in KINDS:
            raise ContractError(f"settings field {field['name']}: kind {field['kind']!r} is not one of {KINDS}")
        for string_id in [field.get("label"), field.get("hint"), *field.get("choices", [])]:
            if string_id is not None and str(string_id) not in c["strings"]:
                raise ContractError(f"settings field {field['name']}: no string {string_id}")
        at += 4
    if at != block["size"]:
        raise ContractError(f"the settings fields end at {at}, the block is {block['size']} bytes")
    record = c["state_record"]
    at = 0
    for field in record["fields"]:
        size = 8 if field["type"] == "double" else 4
        if field["type"] not in RECORD_TYPES or field["offset"] != at:
            raise ContractError(f"state record field {field['name']}: {field['type']} at {field['offset']}")
        at += size
    if at != record["filler"] or record["filler"] + 4 != record["size"]:
        raise ContractError("the state record's fields, filler and size do not add up")
    for code in c["actions"]["supported"]:
        if not 0 <= code <= 0x7FFF:
            raise ContractError(f"actions.supported: {code:#x} is not a code from 0 to 0x7fff")
    if c["motion"]["acceleration_scale"] != 1 / 150:
        raise ContractError("motion.acceleration_scale must be the double nearest 1/150")
    for table in ("settings_slots", "instance_slots", "value_slots"):
        slots = [entry["slot"] for entry in c[table]]
        if slots != list(range(1, len(slots) + 1)):
            raise ContractError(f"{table}: slots must run 1, 2, 3, ... in order, not {slots}")
    for entry in operations(c):
        if entry["arguments"] != 1 + len(entry.get("parameters", [])):
            raise ContractError(f"instance slot {entry['slot']}: the object plus its parameters is not its argument count")


def operations(c):
    """The instance slots a host calls between frames, in slot order."""
    first = c["instance_operations"]["first_slot"]
    return [entry for entry in c["instance_slots"] if entry["slot"] >= first]


def operation_table(c):
    """Each operation's name, slot and parameters, for the Python and JavaScript data."""
    return [{"name": e["name"], "slot": e["slot"], "parameters": e.get("parameters", [])} for e in operations(c)]


# ---- C++ ----------------------------------------------------------------------

def cpp_string(text):
    return json.dumps(text)  # a JSON string is a valid C++ string literal for this text


def cpp_slot_table(name, slots):
    rows = []
    for entry in slots:
        parameters = ", ".join(entry.get("parameters", []))
        result = "true" if entry.get("result", False) else "false"
        rows.append(f'    {{{entry["slot"]}, "{entry["name"]}", {entry["arguments"]}, "{parameters}", {result}}},')
    return [f"inline constexpr Slot {name}[] = {{"] + rows + ["};"]


MOTION_CONSTANTS = {  # contract name -> (C++ name, C++ type)
    "angle_constant": ("kAngleConstant", "double"),
    "full_turn": ("kFullTurn", "double"),
    "direction_scale": ("kDirectionScale", "double"),
    "acceleration_scale": ("kAccelerationScale", "double"),
    "deceleration_scale": ("kDecelerationScale", "double"),
    "position_scale": ("kPositionScale", "double"),
    "speed_cap": ("kSpeedCap", "int32_t"),
    "setting_limit": ("kSettingLimit", "int32_t"),
    "step_cost": ("kStepCost", "uint32_t"),
    "directions": ("kDirections", "int32_t"),
    "report_moved": ("kReportMoved", "int32_t"),
    "report_thrusted": ("kReportThrusted", "int32_t"),
}


def cpp_motion_constants(c):
    """repr() of a float is the shortest text that reads back the same double."""
    lines = []
    for key, (name, kind) in MOTION_CONSTANTS.items():
        value = c["motion"][key]
        text = repr(float(value)) if kind == "double" else f"{value}{'u' if kind == 'uint32_t' else ''}"
        lines.append(f"inline constexpr {kind} {name} = {text};")
    return lines


def cpp_header(c):
    """Single values as global constants, tables in namespace contract."""
    module = c["module"]
    block = c["settings_block"]
    record = c["state_record"]
    inputs = c["input"]
    lines = [f"// {NOTICE}", "// The host's contract as constexpr values and tables.", "#pragma once",
             "#include <stdint.h>", ""]
    lines += ["// The module and its one movement.",
              f"inline constexpr int32_t kMovementCount = {module['movement_count']};",
              f"inline constexpr uint32_t kMovementId = {module['movement_id']:#x}u;",
              f"inline constexpr uint32_t kMovementNameString = {module['name_string']};",
              f"inline constexpr uint16_t kMovementIcon = {module['icon']};", "",
              "// The motion model's constants (the decimals are the movement's own).",
              *cpp_motion_constants(c), "",
              "// The host's frame rate, for authors' units only: the module never reads it.",
              f"inline constexpr int32_t kFramesPerSecond = {c['units']['frames_per_second']};", "",
              "// The host's input byte of each player.",
              f"inline constexpr int32_t kHostPlayerCount = {inputs['players']};"]
    for name in INPUT_BUTTONS:
        lines.append(f"inline constexpr uint8_t kInput{name[0].upper() + name[1:]} = {inputs[name]:#04x};")
    lines += ["", "// The stored settings block.",
              f"inline constexpr int32_t kSettingsBlockSize = {block['size']};",
              f"inline constexpr uint8_t kSettingsBlockVersion = {block['version']};  // the only one the module reads",
              "", "// The saved state record and each field's byte offset.",
              f"inline constexpr uint32_t kMotionStateRecordSize = {record['size']};"]
    lines += [f"inline constexpr int kState{f['name'][0].upper() + f['name'][1:]} = {f['offset']};"
              for f in record["fields"]]
    lines += [f"inline constexpr int kStateFiller = {record['filler']};  // written as zero", "",
              "// The control entry's command codes.", "enum ControlCode : int32_t {"]
    lines += [f"    kControl{name} = {code:#x}," if code > 255 else f"    kControl{name} = {code},"
              for name, code in c["control_codes"].items()]
    lines += ["};", "",
              "// The instance operations a host calls between frames, by vtable slot.",
              f"inline constexpr int kFirstOperationSlot = {c['instance_operations']['first_slot']};",
              f"inline constexpr int kLastOperationSlot = {c['instance_slots'][-1]['slot']};",
              "// X(name, parameters after the object, whether the host reads a result) for each",
              "// of them in slot order; core/motion/operation_calls.h makes their calls.",
              "#define TORVANE_INSTANCE_OPERATIONS(X) \\",
              *[f"    X({e['name']}, {len(e.get('parameters', []))}, {'true' if e.get('result', False) else 'false'})"
                + (" \\" if i + 1 < len(operations(c)) else "") for i, e in enumerate(operations(c))],
              "", "// What IntegerValue's Tag answers.",
              f"inline constexpr uint32_t kIntegerValueTag = {c['value']['tag']:#x}u;", "",
              "namespace contract {", ""]

    lines += ["struct Export {", "    const char* name;", "    int ordinal;", "};",
              "inline constexpr Export kExports[] = {"]
    lines += [f'    {{"{e["name"]}", {e["ordinal"]}}},' for e in c["exports"]] + ["};", ""]
    lines += ["struct Text {", "    int id;", "    const char* text;", "};", "inline constexpr Text kStrings[] = {"]
    lines += [f"    {{{key}, {cpp_string(text)}}}," for key, text in c["strings"].items()] + ["};", ""]

    lines += ["// The settings block's fields, in block order.",
              "enum class FieldKind { " + ", ".join(k.capitalize() for k in KINDS) + " };",
              "struct SettingsField {", "    const char* name;", "    int offset;", "    bool isSigned;",
              "    int64_t defaultValue;", "    int label;  // string ids, 0 for none", "    int hint;",
              "    FieldKind kind;", "    const int* choices;  // the string id of each value, or null", "    int choiceCount;",
              "};"]
    for f in c["settings_fields"]:
        if "choices" in f:
            lines.append(f"inline constexpr int k{f['name'][0].upper() + f['name'][1:]}Choices[] = "
                         f"{{{', '.join(str(choice) for choice in f['choices'])}}};")
    lines.append("inline constexpr SettingsField kSettingsFields[] = {")
    for f in c["settings_fields"]:
        choices = (f"k{f['name'][0].upper() + f['name'][1:]}Choices, {len(f['choices'])}" if "choices" in f
                   else "nullptr, 0")
        lines.append(f'    {{"{f["name"]}", {f["offset"]}, {"true" if f["signed"] else "false"}, {f["default"]}, '
                     f'{f.get("label", 0)}, {f.get("hint", 0)}, FieldKind::{f["kind"].capitalize()}, {choices}}},')
    lines += ["};", f"inline constexpr int kSettingsFieldCount = {len(c['settings_fields'])};",
              "// Each field's default, typed as the settings hold it.", "namespace settings_default {"]
    for f in c["settings_fields"]:
        if f["signed"]:
            lines.append(f"inline constexpr int32_t {f['name']} = {f['default']};")
        else:
            lines.append(f"inline constexpr uint32_t {f['name']} = {f['default']:#x}u;")
    lines += ["}  // namespace settings_default",
              "// Each field's index in kSettingsFields, by name: code that names a field",
              "// fails to build when the field is renamed.", "namespace setting {"]
    lines += [f"inline constexpr int {f['name']} = {i};" for i, f in enumerate(c["settings_fields"])]
    lines += ["}  // namespace setting", ""]

    lines += ["// The saved state record's fields, in record order.",
              "enum class RecordType { Double, Int32, Uint32 };",
              "struct RecordField {", "    const char* name;", "    int offset;", "    RecordType type;", "};",
              "inline constexpr RecordField kStateRecordFields[] = {"]
    lines += [f'    {{"{f["name"]}", {f["offset"]}, RecordType::{f["type"].capitalize()}}},' for f in record["fields"]]
    lines += ["};", ""]

    lines += ["struct NamedCode {", "    const char* name;", "    int32_t code;", "};",
              "inline constexpr NamedCode kControlCodes[] = {"]
    lines += [f'    {{"{name}", kControl{name}}},' for name in c["control_codes"]] + ["};", ""]
    lines += ["// The action codes SupportsAction answers yes to, as their low 16 bits.",
              "inline constexpr int16_t kSupportedActions[] = {"
              + ", ".join(f"{code:#06x}" for code in c["actions"]["supported"]) + "};", ""]

    lines += ["// Virtual table slots as the host numbers them; slot 0 is the destructor.",
              "struct Slot {", "    int slot;", "    const char* name;",
              "    int arguments;           // after `this`", "    const char* parameters;  // after the object, for messages",
              "    bool result;             // the host reads what it returns", "};"]
    lines += cpp_slot_table("kSettingsSlots", c["settings_slots"])
    lines += cpp_slot_table("kInstanceSlots", c["instance_slots"])
    lines += cpp_slot_table("kValueSlots", c["value_slots"])
    for space, table in (("settings_slot", "settings_slots"), ("instance_slot", "instance_slots"),
                         ("value_slot", "value_slots")):
        lines.append(f"namespace {space} {{")
        lines += [f"inline constexpr int {e['name']} = {e['slot']};" for e in c[table]]
        lines.append(f"}}  // namespace {space}")
    lines += ["", "}  // namespace contract", ""]
    return "\n".join(lines)


# ---- Python -------------------------------------------------------------------

def python_module(c):
    def slots(table):
        return {e["name"]: (e["slot"], e["arguments"]) for e in c[table]}

    record = c["state_record"]
    values = {
        "MODULE_FILE": c["module"]["file"],
        "MOVEMENT_ID": c["module"]["movement_id"],
        "MOVEMENT_COUNT": c["module"]["movement_count"],
        "MOVEMENT_NAME_STRING": c["module"]["name_string"],
        "MOVEMENT_ICON": c["module"]["icon"],
        "EXPORT_ORDINALS": {e["name"]: e["ordinal"] for e in c["exports"]},
        "STRINGS": {int(key): text for key, text in c["strings"].items()},
        "HOST_PLAYERS": c["input"]["players"],
        "INPUT_BITS": {name: c["input"][name] for name in INPUT_BUTTONS},
        "SETTINGS_BLOCK_SIZE": c["settings_block"]["size"],
        "SETTINGS_BLOCK_VERSION": c["settings_block"]["version"],
        # (name, offset, signed, default, label, hint, kind), in block order
        "SETTINGS_FIELDS": [(f["name"], f["offset"], f["signed"], f["default"], f.get("label"), f.get("hint"),
                             f["kind"]) for f in c["settings_fields"]],
        "SETTINGS_DEFAULTS": {f["name"]: f["default"] for f in c["settings_fields"]},
        "STATE_RECORD_SIZE": record["size"],
        "STATE_RECORD_FILLER": record["filler"],
        # (name, offset, struct format)
        "STATE_RECORD_FIELDS": [(f["name"], f["offset"], RECORD_TYPES[f["type"]][1]) for f in record["fields"]],
        "CONTROL_CODES": dict(c["control_codes"]),
        "SUPPORTED_ACTIONS": list(c["actions"]["supported"]),
        # name -> (slot, argument count after `this`)
        "SETTINGS_SLOTS": slots("settings_slots"),
        "INSTANCE_SLOTS": slots("instance_slots"),
        "VALUE_SLOTS": slots("value_slots"),
        "INSTANCE_RESULT_SLOTS": sorted(e["slot"] for e in c["instance_slots"] if e.get("result", False)),
        "FIRST_OPERATION_SLOT": c["instance_operations"]["first_slot"],
        "INSTANCE_OPERATIONS": operation_table(c),
        "LAST_OPERATION_SLOT": c["instance_slots"][-1]["slot"],
        "INTEGER_VALUE_TAG": c["value"]["tag"],
        "MOTION": dict(c["motion"]),
        "FRAMES_PER_SECOND": c["units"]["frames_per_second"],
    }
    lines = [f'"""{NOTICE}', "", 'The host\'s contract as Python data."""', ""]
    lines += [f"{name} = {value!r}" for name, value in values.items()]
    return "\n".join(lines) + "\n"


# ---- JavaScript ---------------------------------------------------------------

def javascript_module(c):
    record = c["state_record"]
    fields = []
    for f in c["settings_fields"]:
        entry = {"name": f["name"], "offset": f["offset"], "signed": f["signed"], "default": f["default"],
                 "kind": f["kind"]}
        for key in ("label", "hint", "choices"):
            if key in f:
                entry[key] = f[key]
        fields.append(entry)
    values = {
        "MOVEMENT_ID": c["module"]["movement_id"],
        "STRINGS": {int(key): text for key, text in c["strings"].items()},
        "HOST_PLAYERS": c["input"]["players"],
        "INPUT_BITS": {name: c["input"][name] for name in INPUT_BUTTONS},
        "SETTINGS_BLOCK_SIZE": c["settings_block"]["size"],
        "SETTINGS_BLOCK_VERSION": c["settings_block"]["version"],
        "SETTINGS_FIELDS": fields,
        "STATE_RECORD_SIZE": record["size"],
        "STATE_RECORD_FIELDS": [{"name": f["name"], "offset": f["offset"], "type": f["type"]} for f in record["fields"]],
        "CONTROL_CODES": dict(c["control_codes"]),
        "INSTANCE_SLOTS": {e["name"]: e["slot"] for e in c["instance_slots"]},
        "FIRST_OPERATION_SLOT": c["instance_operations"]["first_slot"],
        "INSTANCE_OPERATIONS": operation_table(c),
        "LAST_OPERATION_SLOT": c["instance_slots"][-1]["slot"],
        "MOTION": dict(c["motion"]),
        "FRAMES_PER_SECOND": c["units"]["frames_per_second"],
    }
    lines = [f"// {NOTICE}", "// The host's contract as JavaScript data.", ""]
    for name, value in values.items():
        lines.append(f"export const {name} = Object.freeze({json.dumps(value)});"
                     if isinstance(value, (dict, list)) else f"export const {name} = {json.dumps(value)};")
    lines += ["", "// Each setting's name, exported by that name: code that names a setting imports",
              "// it, so a renamed setting fails the page's bundle and the tests' imports."]
    lines += [f"export const {f['name']} = {json.dumps(f['name'])};" for f in c["settings_fields"]]
    return "\n".join(lines) + "\n"


# ---- The module's .def file and resource script --------------------------------

def def_file(c):
    lines = [f"; {NOTICE}", "; The module's exports: by name, at their ordinals.", f"LIBRARY {c['module']['file']}",
             "EXPORTS"]
    lines += [f"    {e['name']} @{e['ordinal']}" for e in c["exports"]]
    return "\n".join(lines) + "\n"


def rc_string(text):
    return '"' + text.replace('"', '""') + '"'


def resource_script(c, template):
    table = ["STRINGTABLE", "BEGIN"]
    table += [f"    {key} {rc_string(text)}" for key, text in c["strings"].items()]
    table += ["END"]
    if template.count("@STRING_TABLE@") != 1:
        raise ContractError("the resource template must hold @STRING_TABLE@ once")
    return f"// {NOTICE}\n" + template.replace("@STRING_TABLE@", "\n".join(table))


def write_if_changed(path, text):
    """Leaves an unchanged output alone, so that nothing rebuilds for nothing."""
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("contract")
    parser.add_argument("output")
    parser.add_argument("--rc-template")
    options = parser.parse_args()
    c = load(options.contract)
    out = Path(options.output)
    write_if_changed(out / "contract" / "host_contract.h", cpp_header(c))
    write_if_changed(out / "host_contract.py", python_module(c))
    write_if_changed(out / "host-contract.js", javascript_module(c))
    write_if_changed(out / "Torvane.def", def_file(c))
    if options.rc_template:
        write_if_changed(out / "Torvane.rc", resource_script(c, Path(options.rc_template).read_text()))


if __name__ == "__main__":
    main()
