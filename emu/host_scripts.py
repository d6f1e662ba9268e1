"""Host scripts for what the scenario format cannot say: time coefficients that
are not plain numbers (NaN, infinities, negative zero, subnormals), time
scaling switched off again, and input bits beyond the six buttons. Built here
as data, written out by `python3 -m emu scripts DIR`."""

import json
import struct
from pathlib import Path

from emu.executor import SCRIPT_FORMAT
from emu.layout import INSTANCE_SLOTS
from emu.settings_block import encode


def coefficient(value):
    return struct.pack(">d", value).hex()


def bits(value):
    return f"{value:016x}"


def _script(block_fields, steps, pick=("lowest", 0), start=(320, 240)):
    return {"format": SCRIPT_FORMAT, "settingsBlock": encode(block_fields).hex(),
            "pick": {"policy": pick[0], "seed": pick[1]}, "bounce": {"x": 0, "y": 0},
            "object": {"x": start[0], "y": start[1], "bounceFirst": 0, "bounceSecond": 0}, "steps": steps}


def call_step(name, *args):
    """A host-script step that calls the instance operation `name` by its slot."""
    return {"do": "call", "slot": INSTANCE_SLOTS[name][0], "name": name, "args": list(args)}


def _frames(count):
    return [{"do": "step"}] * count


def special_coefficients():
    special = [float("nan"), bits(0x7FF0000000000001), float("inf"), float("-inf"), -0.0,
               bits(0x0000000000000001), bits(0x8000000000000001), 2.0 ** 63, -(2.0 ** 63),
               1.7976931348623157e308, 0.004, 1.5]
    steps = [{"do": "input", "player": 0, "bits": 0x05}]
    for value in special:
        hex_bits = value if isinstance(value, str) else coefficient(value)
        steps += [{"do": "timeScaling", "on": True, "coefficient": hex_bits}] + _frames(3)
        # Back to sane values so that the next coefficient starts from a finite state.
        steps += [call_step("PlaceAt", 100, 100), call_step("ApplySpeed", 50)]
    return _script(dict(thrustPower=90, rotationSpeed=45, deceleration=30), steps)


def scaling_switched_off():
    steps = [{"do": "input", "player": 0, "bits": 0x09}]
    for on, value in ((True, 3.0), (False, 3.0), (True, 0.5), (False, float("nan")), (True, 1.5),
                      (False, float("inf")), (True, 1.0)):
        steps += [{"do": "timeScaling", "on": on, "coefficient": coefficient(value)}] + _frames(7)
    return _script(dict(rotationSpeed=30, thrustPower=40), steps)


def input_bits_beyond_buttons():
    steps = []
    for value in (0x40, 0x80, 0xC0, 0xFF, 0xC4, 0x00, 0x30, 0x3F):
        steps += [{"do": "input", "player": 0, "bits": value},
                  {"do": "input", "player": 2, "bits": 0xFF ^ value}] + _frames(6)
    return _script(dict(rotationSpeed=60, thrusterButton=2), steps)


SCRIPTS = {
    "special-coefficients": special_coefficients,
    "scaling-switched-off": scaling_switched_off,
    "input-bits-beyond-buttons": input_bits_beyond_buttons,
}


def write_scripts(directory):
    directory = Path(directory)
    directory.mkdir(parents=True, exist_ok=True)
    written = []
    for name, build in SCRIPTS.items():
        path = directory / f"{name}.script.json"
        path.write_text(json.dumps(build(), indent=1) + "\n")
        written.append(path)
    return written
