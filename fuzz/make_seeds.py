#!/usr/bin/python3
"""Writes the seed corpora in fuzz/corpus/: a few readable starting points per
target, each named for what it exercises. Run it again after changing a target's
input layout: /usr/bin/python3 fuzz/make_seeds.py (after any build: the contract
module it generated gives the settings block's and the state record's layouts).
With --check it writes nothing and fails when the committed seeds differ."""
import json
import math
import pathlib
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
from emu.layout import CONTRACT  # noqa: E402
from emu.settings_block import encode  # noqa: E402


class Provider:
    """Builds bytes the way libFuzzer's FuzzedDataProvider reads them: integers
    are taken from the end of the input, most significant byte first."""

    def __init__(self):
        self.taken = []

    def integral(self, lo, hi, value):
        span, raw, count = hi - lo, value - lo, 0
        while count < 8 and span >> (8 * count) > 0:
            count += 1
        self.taken += [(raw >> (8 * (count - 1 - i))) & 0xFF for i in range(count)]

    def u8(self, v): self.integral(0, 255, v)
    def boolean(self, v): self.u8(1 if v else 0)
    def pick(self, size, index): self.integral(0, size - 1, index)
    def u32(self, v): self.integral(0, 2**32 - 1, v)

    def value(self, v):  # ConsumeValue: any int32, spelled out rather than picked
        self.boolean(False)
        self.integral(-2**31, 2**31 - 1, v)

    def coefficient(self, v):  # ConsumeCoefficient: the raw bits of any double
        self.boolean(False)
        self.integral(0, 2**64 - 1, struct.unpack("<Q", struct.pack("<d", v))[0])

    def bytes(self):
        return bytes(reversed(self.taken))


def settings_block(version=0, **fields):
    """A block of the contract's defaults with `fields` (by name) over them."""
    return encode(fields, version)


# The record of a freshly initialised instance with the default settings, at the origin.
STATE_DEFAULTS = dict(x=0.0, y=0.0, vx=0.0, vy=0.0, gx=0.0, gy=20.0, deceleration=0.0, thrust=20.0,
                      thrusterButton=0, rotationSpeed=10, rotationAccumulator=0, gravityStrength=20,
                      gravityDirection=24, halted=0, thrustRequest=0, turnRightRequest=0, turnLeftRequest=0)


def state_record(**fields):
    """A saved state record (filler zero) of STATE_DEFAULTS with `fields` over them."""
    values = dict(STATE_DEFAULTS, **fields)
    record = bytearray(CONTRACT.STATE_RECORD_SIZE)
    for name, offset, fmt in CONTRACT.STATE_RECORD_FIELDS:
        struct.pack_into(fmt, record, offset, values[name])
    return bytes(record)


def state_frames(frames):
    """Frames after the record: (input, coefficient or None, direction or None)."""
    p = Provider()
    for input_byte, coefficient, direction in frames:
        p.u8(input_byte)
        p.boolean(coefficient is not None)
        if coefficient is not None:
            p.boolean(True)
            p.coefficient(coefficient)
        p.u32(0 if direction is not None else 2**32 - 1)  # ConsumeProbability<float>
        if direction is not None:
            p.value(direction)
    return p.bytes()


# Operation numbers of the sequence target, its kOperations table.
FRAME, COMMAND, SAVE, LOAD, PLACE, BOUNCE, SETTER, SWITCH, QUERY, HOST, UNNAMED, REINIT = 0, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15


def sequence(steps, seed=1):
    p = Provider()
    p.u32(seed)
    for step in steps:
        kind, args = step[0], step[1:]
        p.pick(16, kind)
        if kind == FRAME:
            p.u8(args[0])
        elif kind == COMMAND:
            p.boolean(False)
            p.value(args[0])
            p.value(args[1])
        elif kind == PLACE:
            p.value(args[1])
            p.value(args[2])
            p.integral(0, 2, args[0])
        elif kind == BOUNCE:
            for v in args:
                p.value(v)
        elif kind == SETTER:
            p.value(args[1])
            p.integral(0, 4, args[0])
        elif kind == SWITCH:
            p.integral(0, 2, args[0])
            if args[0] == 0:
                p.value(1)
        elif kind == HOST:
            p.integral(0, 6, args[0])
            if args[0] in (0, 1, 2, 5):
                p.value(args[1])
            elif args[0] == 3:
                p.value(args[1])
                p.value(args[2])
            elif args[0] == 6:
                p.coefficient(args[1])
        elif kind == UNNAMED:
            p.value(args[0])
        elif kind == REINIT:
            for v in args[:7]:  # thrust power .. gravity directions
                p.value(v)
            p.integral(-1, 4, args[7])  # player
            p.value(args[8])  # thruster button
    return p.bytes()


UP, LEFT, RIGHT, FIRE1 = 0x01, 0x04, 0x08, 0x10
TIME_SCALED = 4  # HostRecord case that toggles the time-scaled flag

SEEDS = {
    "settings": {
        "defaults": settings_block(),
        "negative-rotation-speed": settings_block(rotationSpeed=-1, player=3, thrusterButton=2),
        "negative-initial-speed": settings_block(initialSpeed=-7, initialDirections=0xFFFFFFFF, gravityStrength=-20),
        "foreign-player": settings_block(player=7, thrusterButton=9, thrustPower=0xFFFFFFFF, deceleration=0xFFFFFFFF),
        "fast-ship": settings_block(thrustPower=250, rotationSpeed=250, initialSpeed=400, deceleration=5, trailingValue=0x12345678),
        "version-1": settings_block(version=1),
        "short": settings_block()[:40],
        "long": settings_block() + b"\0",
    },
    "state": {
        "defaults-then-thrust": state_record(x=320, y=240) + state_frames([(UP | LEFT, None, None)] * 6),
        "huge-credit": state_record(rotationSpeed=-1, rotationAccumulator=0xFFFFFFFF, turnLeftRequest=1)
                       + state_frames([(LEFT, 1.0, None), (RIGHT | LEFT, None, 40), (LEFT, None, -5)]),
        "not-a-number": state_record(vx=math.nan, vy=-math.inf, gx=math.nan, thrust=math.inf, deceleration=-1e308)
                        + state_frames([(UP, math.nan, None), (UP, math.inf, None), (0, -1.0, None)]),
        "halted-and-requests": state_record(halted=1, thrustRequest=1, turnRightRequest=1, turnLeftRequest=1, rotationSpeed=0)
                               + state_frames([(0, None, None), (FIRE1, None, 2**31 - 1)]),
        "far-away": state_record(x=40000.7, y=-1e19, vx=1e300, vy=-1e300, thrusterButton=2)
                    + state_frames([(0x20, 1.5, None)] * 2),
        "short": state_record()[:50],
    },
    "sequence": {
        "typical-frames": sequence([(FRAME, UP | LEFT)] * 12),
        "commands": sequence([(COMMAND, 6, -1), (COMMAND, 5, 100), (COMMAND, 8, 0), (COMMAND, 9, 0),
                              (COMMAND, 0, -1), (COMMAND, 7, 0), (FRAME, 0), (QUERY,), (COMMAND, 11, 0),
                              (COMMAND, 4, 250), (FRAME, RIGHT), (FRAME, RIGHT)]),
        "save-and-load": sequence([(LOAD,), (FRAME, UP), (SAVE,), (FRAME, LEFT), (FRAME, UP), (LOAD,),
                                   (SWITCH, 0), (FRAME, UP), (SWITCH, 1), (FRAME, UP)]),
        "host-changes": sequence([(HOST, TIME_SCALED), (HOST, 6, math.nan), (FRAME, UP | LEFT),
                                  (HOST, 6, math.inf), (FRAME, LEFT), (HOST, 6, -1e300), (FRAME, UP),
                                  (HOST, 1, 40), (HOST, 0, 7), (HOST, 2, 1000), (FRAME, LEFT),
                                  (HOST, 3, 70000, -70000), (FRAME, 0)]),
        "place-and-bounce": sequence([(FRAME, UP), (PLACE, 0, 70000, -5), (PLACE, 1, 100, 0),
                                      (BOUNCE, 20, 30, 1, 0), (SWITCH, 2), (SETTER, 0, 300),
                                      (SETTER, 1, 40), (FRAME, 0), (UNNAMED, 5)]),
        "huge-credit": sequence([(REINIT, 20, -1, 0, 0x100, 0, 20, 0x1000000, 0, 0), (FRAME, LEFT),
                                 (HOST, 1, -2**31), (FRAME, LEFT | RIGHT), (HOST, TIME_SCALED),
                                 (HOST, 6, 1e10), (FRAME, RIGHT)]),
    },
}


def malformed_scenarios():
    """The table of malformed scenarios the simulator's tests hold to their
    messages (sim/tests/malformed_scenarios.json), each as a seed."""
    table = json.loads((HERE.parent / "sim" / "tests" / "malformed_scenarios.json").read_text())
    seeds = {}
    for number, case in enumerate(table):
        text = case["text"] if "text" in case else json.dumps(case["scenario"])
        seeds[f"malformed-{number:02d}"] = text.encode()
    return seeds


# Goals files, which the scenario target's tune reads: every goal at once (with
# the reach and stop lists and a preference), and goals that cannot all be met.
GOALS_SEEDS = {
    "goals-every-kind": {
        "halfTurn": "1s", "gravity": "24px/s2", "gravityDirection": "down", "climb": "hover", "hoverIdle": True,
        "sideways": "60px/s2", "reach": [{"to": "300px/s", "in": "1s", "heading": "up"}, {"to": "120px/s", "in": "30f"}],
        "stop": [{"from": "300px/s", "in": "0.5s"}, {"from": "150px/s", "in": "80px"}], "topSpeed": "600px/s",
        "initialSpeed": "120px/s", "initialDirection": "right", "deceleration": "14.4px/s2", "thrusterButton": "fire1",
        "player": 2, "tolerance": "10%", "prefer": ["climb", "sideways"],
    },
    "goals-conflicting": {"turnRate": "90deg/s", "stepTime": "500ms", "gravity": 10, "sink": "5px/s2", "climb": "15px/s2",
                          "sideways": "60px/s2"},
}

SEEDS["scenario"] = malformed_scenarios() | {name: json.dumps(goals).encode() for name, goals in GOALS_SEEDS.items()}


def stale_seeds():
    """The committed seeds that differ from what this script writes, or that it no
    longer writes."""
    stale = []
    for target, seeds in SEEDS.items():
        folder = HERE / "corpus" / target
        committed = {path.name for path in folder.iterdir()} if folder.is_dir() else set()
        for name in sorted(committed | set(seeds)):
            path = folder / name
            if name not in seeds:
                stale.append(f"fuzz/corpus/{target}/{name}: fuzz/make_seeds.py no longer writes it (remove it)")
            elif not path.is_file() or path.read_bytes() != seeds[name]:
                stale.append(f"fuzz/corpus/{target}/{name}: not what fuzz/make_seeds.py writes (run it again)")
    return stale


def main():
    if sys.argv[1:] == ["--check"]:
        stale = stale_seeds()
        for line in stale:
            print(line, file=sys.stderr)
        sys.exit(1 if stale else 0)
    for target, seeds in SEEDS.items():
        folder = HERE / "corpus" / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in seeds.items():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
