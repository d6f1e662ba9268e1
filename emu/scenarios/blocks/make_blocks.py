"""Writes the raw settings blocks the extreme scenarios load: values no editor
would store, given bit for bit. Run from anywhere:
    /usr/bin/python3 emu/scenarios/blocks/make_blocks.py
A test checks that the committed files are what this table makes."""

import struct
from pathlib import Path

FIELDS = ["thrustPower", "rotationSpeed", "initialSpeed", "initialDirections", "deceleration",
          "gravityStrength", "gravityDirections", "player", "thrusterButton", "trailingValue"]
DEFAULTS = dict(thrustPower=20, rotationSpeed=10, initialSpeed=0, initialDirections=0x100, deceleration=0,
                gravityStrength=20, gravityDirections=0x1000000, player=0, thrusterButton=0, trailingValue=0)

BLOCKS = {
    "rotation-minus-one": dict(rotationSpeed=-1),
    "rotation-max": dict(rotationSpeed=0x7FFFFFFF, thrustPower=35),
    "thrust-max": dict(thrustPower=0xFFFFFFFF, rotationSpeed=250, gravityStrength=0),
    "mixed-extremes": dict(initialSpeed=0x7FFFFFFF, deceleration=0xFFFFFFFF, gravityStrength=-0x80000000,
                           gravityDirections=0xFFFFFFFF, initialDirections=0x80000001, thrusterButton=-1,
                           trailingValue=-1),
    "negative-speeds": dict(initialSpeed=-500, gravityStrength=-20, thrustPower=0x80000000, rotationSpeed=-100),
    "player-out-of-range": dict(player=4, rotationSpeed=50),
}


def encode(fields):
    values = dict(DEFAULTS, **fields)
    return bytes([0]) + b"".join(struct.pack("<I", values[name] & 0xFFFFFFFF) for name in FIELDS)


def write_all(directory=Path(__file__).resolve().parent):
    for name, fields in BLOCKS.items():
        (directory / f"{name}.block").write_bytes(encode(fields))


if __name__ == "__main__":
    write_all()
