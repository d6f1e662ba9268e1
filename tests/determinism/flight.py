"""The random flight: one object flown for 100,000 frames through everything a
host can do to it, much of it hostile (NaN, infinite, huge and negative time
coefficients, extreme settings and operation arguments, input bytes with every
bit, fields the host overwrites, saves and loads), as a host script generated
from a fixed seed. Every executor runs this very script, so its state hash must
come out the same from each build.

  /usr/bin/python3 tests/determinism/flight.py OUT.script.json"""

import json
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from emu.executor import SCRIPT_FORMAT
from emu.host_scripts import call_step
from emu.layout import CONTRACT, OBJECT_FIELDS
from emu.settings_block import encode

FRAMES = 100_000
SEED = 0x70F1_1E5_2026

# Time coefficients as bits: the NaNs (quiet, signaling, negative), the
# infinities, zeros, a subnormal, and finite values far outside any sane range.
HOSTILE_COEFFICIENTS = [
    0x7FF8000000000000, 0x7FF0000000000001, 0xFFF8000000000123, 0x7FF0000000000000, 0xFFF0000000000000,
    0x0000000000000000, 0x8000000000000000, 0x0000000000000001, 0x7FEFFFFFFFFFFFFF, 0xFFEFFFFFFFFFFFFF,
    struct.unpack("<Q", struct.pack("<d", 2.0 ** 63))[0], struct.unpack("<Q", struct.pack("<d", 1e-300))[0],
    struct.unpack("<Q", struct.pack("<d", -1.5))[0], struct.unpack("<Q", struct.pack("<d", 1e12))[0],
]
EXTREME_INTEGERS = [0, 1, -1, 2, 31, 32, 33, 250, 251, 32767, 32768, 65535, 65536, 0x7FFFFFFF, -0x80000000,
                    -250, 100, 0x40000000, -0x40000000, 0x7FFFFFFE]
FILES = ["a", "b", "c"]
SAVE, LOAD = CONTRACT.CONTROL_CODES["SaveState"], CONTRACT.CONTROL_CODES["LoadState"]
SETTABLE_FIELDS = list(OBJECT_FIELDS)  # the object's fields a host script may set
OPERATIONS = sorted((slot, name, arguments - 1) for name, (slot, arguments) in CONTRACT.INSTANCE_SLOTS.items()
                    if CONTRACT.FIRST_OPERATION_SLOT <= slot <= CONTRACT.LAST_OPERATION_SLOT)
CONTROL_ENTRY = CONTRACT.INSTANCE_SLOTS["ControlEntry"][0]


class SplitMix64:
    """Steele, Lea and Flood's generator: the same numbers in every language."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def chance(self, per_million):
        return self.below(1_000_000) < per_million

    def pick(self, items):
        return items[self.below(len(items))]

    def int32(self):
        value = self.next() & 0xFFFFFFFF
        return value - (1 << 32) if value >= 1 << 31 else value


def _value(random):
    """An int32 argument: an extreme one, a moderate one or any at all."""
    kind = random.below(3)
    if kind == 0:
        return random.pick(EXTREME_INTEGERS)
    if kind == 1:
        return random.below(601) - 300
    return random.int32()


def _coefficient(random):
    if random.below(2) == 0:
        return random.pick(HOSTILE_COEFFICIENTS)
    return struct.unpack("<Q", struct.pack("<d", random.below(1 << 20) / (1 << 20) * 3.0))[0]


def _settings(random):
    fields = {}
    for name in CONTRACT.SETTINGS_DEFAULTS:
        kind = random.below(3)
        fields[name] = random.pick(EXTREME_INTEGERS) if kind == 0 else random.below(300) if kind == 1 else random.int32()
    fields["player"] = random.below(4)  # the flight's inputs reach the object's player
    return fields


def _call(random):
    slot, name, count = random.pick(OPERATIONS)
    args = [_value(random) for _ in range(count)]
    if slot == CONTROL_ENTRY:
        # Any code but save and load, whose value must be a file the execution opened.
        args[0] = random.below(17) - 1 if random.below(4) else random.int32()
        if args[0] in (SAVE, LOAD):
            args[0] = SAVE + 2
    return {"do": "call", "slot": slot, "name": name, "args": args}


def _actions(random):
    """What the host does before one frame: mostly nothing."""
    steps = []
    if random.chance(80_000):
        steps.append({"do": "input", "player": random.below(4), "bits": random.below(256)})
    if random.chance(10_000):
        steps.append({"do": "timeScaling", "on": random.below(5) > 0, "coefficient": f"{_coefficient(random):016x}"})
    if random.chance(4_000):
        steps.append({"do": "setObject", "field": random.pick(SETTABLE_FIELDS), "value": _value(random)})
    if random.chance(30_000):
        steps.append(_call(random))
    if random.chance(3_000):
        steps.append({"do": "control", "code": random.pick([SAVE, LOAD]), "file": random.pick(FILES)})
    if random.chance(3_000):
        # Back to a flying state now and then, so that a NaN, a halt or a foreign
        # player does not end the flight's interest: a bounce resets the position,
        # ApplySpeed the velocity, Resume a halt.
        steps += [{"do": "timeScaling", "on": True, "coefficient": "3ff0000000000000"},
                  {"do": "setObject", "field": "player", "value": random.below(4)},
                  call_step("BounceBack", 1), call_step("ApplySpeed", random.below(251)), call_step("Resume")]
    return steps


def flight(seed=SEED, frames=FRAMES):
    """The host script (a dict)."""
    random = SplitMix64(seed)
    settings = _settings(random)
    pick_seed = random.below(1 << 32)
    start = {"x": 320, "y": 240, "bounceFirst": _value(random), "bounceSecond": _value(random)}
    steps = []
    for _ in range(frames):
        steps += _actions(random)
        steps.append({"do": "step"})
    return {"format": SCRIPT_FORMAT, "settingsBlock": encode(settings).hex(),
            "pick": {"policy": "random", "seed": pick_seed}, "bounce": {"x": 320, "y": 240},
            "object": start, "steps": steps}


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], "w") as out:
        json.dump(flight(), out, separators=(",", ":"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
