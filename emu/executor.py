"""Executes a host script (docs/host-script.md) on the emulated DLL and builds
the replay result, exactly as the native executor does on the native build."""

import json

from emu import layout as L
from emu.host import PickPolicy, StandInHost
from emu.machine import as_i32
from emu.module import LoadedModule
from emu.state_hash import StateHash

SCRIPT_FORMAT = "torvane-host-script/1"
RESULT_FORMAT = "torvane-replay/1"
CONTROL_SAVE = L.CONTROL_CODES["SaveState"]
CONTROL_LOAD = L.CONTROL_CODES["LoadState"]

# Instance slots whose result the host reads; the others leave eax undefined.
INSTANCE_RESULT_SLOTS = set(L.CONTRACT.INSTANCE_RESULT_SLOTS)

TRACE_DOUBLES = ("x", "y", "vx", "vy")  # the instance's doubles in every trace row, as hex bits


class ScriptError(Exception):
    pass


def replay(script, dll_path, record=True, **module_options):
    """The replay result (a dict) of one host script (a dict). With record off, the
    trace and the host's call log stay empty (for long runs: the state hash still
    covers every frame)."""
    if script.get("format") != SCRIPT_FORMAT:
        raise ScriptError(f"not a host script: format {script.get('format')!r}")
    module = LoadedModule(dll_path, **module_options)
    pick = script.get("pick", {})
    bounce = script.get("bounce", {})
    host = StandInHost(module.machine, PickPolicy(pick.get("policy", "lowest"), pick.get("seed", 0)),
                       (bounce.get("x", 0), bounce.get("y", 0)), logging=record)
    result = {"format": RESULT_FORMAT, "trace": [], "calls": host.calls, "results": [], "files": {}}
    state_hash = StateHash()

    settings = module.create_settings()
    if settings is None:
        raise ScriptError("CreateMvt gave no settings")
    block = bytes.fromhex(script["settingsBlock"])
    if as_i32(settings.load_block(block)) != 1:
        raise ScriptError("LoadBlock refused the settings block")
    start = script.get("object", {})
    for name in ("x", "y", "bounceFirst", "bounceSecond"):
        host.set_field(name, start.get(name, 0))
    instance = settings.create_instance()
    if instance is None:
        raise ScriptError("CreateInstance gave no instance")
    instance.call("Initialise", settings.address, host.object)

    for name, content in script.get("files", {}).items():
        module.files.contents[name] = bytearray(bytes.fromhex(content))
    named_files = []
    for index, step in enumerate(script.get("steps", [])):
        try:
            _run_step(step, module, host, instance, result, named_files, state_hash, record)
        except (KeyError, TypeError, ValueError) as error:
            raise ScriptError(f"step {index + 1} {json.dumps(step)}: {error}") from None
    for name in named_files:
        result["files"][name] = bytes(module.files.contents.get(name, b"")).hex()
    result["stateHash"] = f"{state_hash.value:016x}"
    # The host ends what it created; whatever the DLL allocated must come back.
    instance.call("Destroy")
    settings.call("Destroy")
    if module.heap.live:
        raise ScriptError(f"the DLL leaked {len(module.heap.live)} heap blocks "
                          f"({sum(module.heap.live.values())} bytes)")
    return result


def _run_step(step, module, host, instance, result, named_files, state_hash, record):
    kind = step["do"]
    if kind == "step":
        host.last_report = None
        instance.call("StepFrame", host.object)
        state_hash.add_frame(host.fields(), host.last_report or 0, instance.state_record_fields())
        if not record:
            return
        row = {"frame": len(result["trace"]) + 1}
        row.update({"X": host.field("x"), "Y": host.field("y"),
                    "direction": host.field("direction"), "speed": host.field("speed"),
                    "code": host.last_report})
        row.update({name: instance.field_bits(name) for name in TRACE_DOUBLES})
        result["trace"].append(row)
    elif kind == "input":
        host.set_input(step["player"], step["bits"])
    elif kind == "timeScaling":
        host.set_time_scaling(bool(step["on"]), int(step["coefficient"], 16))
    elif kind == "setObject":
        if step["field"] not in L.OBJECT_FIELDS:
            raise ValueError(f"no object field {step['field']!r}")
        host.set_field(step["field"], step["value"])
    elif kind == "call":
        slot = step["slot"]
        if not L.CONTRACT.FIRST_OPERATION_SLOT <= slot <= L.CONTRACT.LAST_OPERATION_SLOT:
            raise ValueError(f"slot {slot} is not one a script calls")
        value = instance.call_slot(slot, host.object, *step.get("args", []))
        result["results"].append(as_i32(value) if slot in INSTANCE_RESULT_SLOTS else 0)
        state_hash.add_result(result["results"][-1])
    elif kind == "control":
        code = step["code"]
        if code not in (CONTROL_SAVE, CONTROL_LOAD):
            raise ValueError(f"control code {code} is not a file code")
        name = step["file"]
        if name not in named_files:
            named_files.append(name)
        handle = module.files.open(name, truncate=code == CONTROL_SAVE)
        value = instance.call("ControlEntry", host.object, code, handle)
        module.files.close(handle)
        result["results"].append(as_i32(value))
        state_hash.add_result(result["results"][-1])
    else:
        raise ValueError(f"unknown step {kind!r}")
