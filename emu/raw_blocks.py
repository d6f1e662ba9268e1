"""The raw settings blocks the extreme scenarios load (emu/scenarios/blocks/):
values no editor would store, given bit for bit. Rewrite them with
    /usr/bin/python3 -m emu.raw_blocks
A test checks that the committed files are what this table makes."""

from pathlib import Path

from emu.settings_block import encode

DIRECTORY = Path(__file__).resolve().parent / "scenarios" / "blocks"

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


def write_all(directory=DIRECTORY):
    for name, fields in BLOCKS.items():
        (directory / f"{name}.block").write_bytes(encode(fields))


if __name__ == "__main__":
    write_all()
