"""Where things are in a 32-bit process: the host's records, the instance's fields
as the DLL lays them out, the saved state record and the vtable slot numbers.

Every offset the emulator uses is written here once."""

# The host's object record.
OBJECT_SIZE = 0x10C
OBJECT_CONTEXT = 0x08
OBJECT_FIELDS = {  # name in host scripts -> offset of its int32
    "x": 0x4C,
    "y": 0x54,
    "player": 0xC8,
    "direction": 0xEC,
    "speed": 0xF0,
    "bounceFirst": 0x104,
    "bounceSecond": 0x108,
}

# The host's run context and options.
CONTEXT_SIZE = 0x448
CONTEXT_OPTIONS = 0x1C
CONTEXT_INPUT = 0x2C  # one byte per player
CONTEXT_PLAYERS = 4
CONTEXT_ROUTINES = {  # routine -> offset of its pointer
    "ReportMotionState": 0x3DC,
    "PickDirection": 0x3E0,
    "ResolveBouncePosition": 0x3E8,
    "FinishMove": 0x3EC,
}
CONTEXT_TIME_COEFFICIENT = 0x440  # double
OPTIONS_SIZE = 0x10
OPTIONS_FLAGS = 0x0C
OPTION_TIME_SCALED = 0x8000

# What the module may touch in each record: (offset, size, may write). The
# rest of every record is the host's own.
OBJECT_ACCESS = [(OBJECT_CONTEXT, 4, False)] + [
    (offset, 4, name in ("x", "y", "player", "direction", "speed")) for name, offset in OBJECT_FIELDS.items()]
CONTEXT_ACCESS = [(CONTEXT_OPTIONS, 4, False), (CONTEXT_INPUT, CONTEXT_PLAYERS, False),
                  (CONTEXT_TIME_COEFFICIENT, 8, False)] + [
    (offset, 4, False) for offset in CONTEXT_ROUTINES.values()]
OPTIONS_ACCESS = [(OPTIONS_FLAGS, 4, False)]

# A MovementInstance as a 32-bit MSVC-ABI compiler lays it out: the vtable
# pointer, the settings pointer, then the fields in declaration order with
# doubles aligned to 8. A test checks these against the saved state record.
INSTANCE_FIELDS = [  # (name, offset, struct format)
    ("settings", 0x04, "<I"),
    ("x", 0x08, "<d"),
    ("y", 0x10, "<d"),
    ("vx", 0x18, "<d"),
    ("vy", 0x20, "<d"),
    ("gx", 0x28, "<d"),
    ("gy", 0x30, "<d"),
    ("deceleration", 0x38, "<d"),
    ("thrust", 0x40, "<d"),
    ("thrusterButton", 0x48, "<i"),
    ("rotationSpeed", 0x4C, "<i"),
    ("rotationAccumulator", 0x50, "<I"),
    ("gravityStrength", 0x54, "<i"),
    ("gravityDirection", 0x58, "<i"),
    ("halted", 0x5C, "<i"),
    ("thrustRequest", 0x60, "<i"),
    ("turnRightRequest", 0x64, "<i"),
    ("turnLeftRequest", 0x68, "<i"),
]

# The saved state record: the instance fields from x to turnLeftRequest, in the
# same order, then four bytes of zero filler.
STATE_RECORD_SIZE = 104
STATE_RECORD_FIELDS = [  # (name, offset, struct format)
    ("x", 0, "<d"),
    ("y", 8, "<d"),
    ("vx", 16, "<d"),
    ("vy", 24, "<d"),
    ("gx", 32, "<d"),
    ("gy", 40, "<d"),
    ("deceleration", 48, "<d"),
    ("thrust", 56, "<d"),
    ("thrusterButton", 64, "<i"),
    ("rotationSpeed", 68, "<i"),
    ("rotationAccumulator", 72, "<I"),
    ("gravityStrength", 76, "<i"),
    ("gravityDirection", 80, "<i"),
    ("halted", 84, "<i"),
    ("thrustRequest", 88, "<i"),
    ("turnRightRequest", 92, "<i"),
    ("turnLeftRequest", 96, "<i"),
]
STATE_RECORD_FILLER = 100

SETTINGS_BLOCK_SIZE = 41
MOVEMENT_ID = 0x314E5654  # "TVN1" in memory order

# Vtable slots, as the host numbers them: name -> (slot, argument count after `this`).
SETTINGS_SLOTS = {
    "Reserved1": (1, 0),
    "Destroy": (2, 0),
    "ModuleHandle": (3, 0),
    "Reserved4": (4, 2),
    "Clone": (5, 0),
    "IsSame": (6, 1),
    "Reserved7": (7, 0),
    "Reserved8": (8, 2),
    "Reserved9": (9, 1),
    "NewValue": (10, 2),
    "Reserved11": (11, 3),
    "Reserved12": (12, 2),
    "Reserved13": (13, 3),
    "Reserved14": (14, 2),
    "Reserved15": (15, 2),
    "Reserved16": (16, 2),
    "Reserved17": (17, 3),
    "SupportsAction": (18, 1),
    "GetPlayer": (19, 0),
    "SetPlayer": (20, 1),
    "Reserved21": (21, 0),
    "InitialDirections": (22, 0),
    "LoadBlock": (23, 3),
    "Reserved24": (24, 3),
    "CreateInstance": (25, 0),
}

INSTANCE_SLOTS = {
    "Initialise": (1, 2),
    "Destroy": (2, 0),
    "Reserved3": (3, 0),
    "StepFrame": (4, 1),
    "PlaceAt": (5, 3),
    "PlaceAtX": (6, 2),
    "PlaceAtY": (7, 2),
    "Halt": (8, 2),
    "BounceBack": (9, 2),
    "ReverseVelocity": (10, 1),
    "Resume": (11, 1),
    "ApplySpeed": (12, 2),
    "Reserved13": (13, 2),
    "ApplyDirection": (14, 2),
    "Reserved15": (15, 2),
    "ApplyDeceleration": (16, 2),
    "ApplyRotationSpeed": (17, 2),
    "Reserved18": (18, 2),
    "ApplyGravityStrength": (19, 2),
    "Reserved20": (20, 3),
    "ControlEntry": (21, 3),
    "QuerySpeed": (22, 1),
    "QueryThrust": (23, 1),
    "QueryDeceleration": (24, 1),
    "QueryGravityStrength": (25, 1),
}

VALUE_SLOTS = {
    "Destroy": (1, 0),
    "Clone": (2, 0),
    "IsSame": (3, 1),
    "Tag": (4, 0),
}
INTEGER_VALUE_HELD = 0x04  # the int32 an IntegerValue holds, after its vtable pointer

# Exported functions and their ordinals.
EXPORT_ORDINALS = {
    "GetNumberOfMvts": 2,
    "GetMvtName": 3,
    "GetMvtID": 4,
    "GetMvtIcon": 5,
    "CreateMvt": 6,
}


def slot_arity(slots, slot):
    """Argument count (after `this`) of a slot number, from a slot table."""
    for number, arity in slots.values():
        if number == slot:
            return arity
    raise KeyError(f"no slot {slot}")
