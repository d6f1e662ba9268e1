"""The host's contract for the three interfaces it calls: for every virtual table
slot, the operation's name (None where the operation has no name of its own) and
its number of arguments. The count matters as much as the order: a thiscall
operation pops its own arguments, so a wrong count unbalances the host's stack.
Slot 0 is always the virtual destructor."""

DESTRUCTOR = ("destructor", 0)


def unnamed(arguments):
    return (None, arguments)


MOVEMENT_SETTINGS = [
    DESTRUCTOR,                   # 0
    unnamed(0),                   # 1
    ("Destroy", 0),               # 2
    ("ModuleHandle", 0),          # 3
    unnamed(2),                   # 4
    ("Clone", 0),                 # 5
    ("IsSame", 1),                # 6
    unnamed(0),                   # 7
    unnamed(2),                   # 8
    unnamed(1),                   # 9
    ("NewValue", 2),              # 10
    unnamed(3),                   # 11
    unnamed(2),                   # 12
    unnamed(3),                   # 13
    unnamed(2),                   # 14
    unnamed(2),                   # 15
    unnamed(2),                   # 16
    unnamed(3),                   # 17
    ("SupportsAction", 1),        # 18
    ("GetPlayer", 0),             # 19
    ("SetPlayer", 1),             # 20
    unnamed(0),                   # 21
    ("InitialDirections", 0),     # 22
    ("LoadBlock", 3),             # 23
    unnamed(3),                   # 24
    ("CreateInstance", 0),        # 25
]

MOVEMENT_INSTANCE = [
    DESTRUCTOR,                   # 0
    ("Initialise", 2),            # 1
    ("Destroy", 0),               # 2
    unnamed(0),                   # 3
    ("StepFrame", 1),             # 4
    ("PlaceAt", 3),               # 5
    ("PlaceAtX", 2),              # 6
    ("PlaceAtY", 2),              # 7
    ("Halt", 2),                  # 8
    ("BounceBack", 2),            # 9
    ("ReverseVelocity", 1),       # 10
    ("Resume", 1),                # 11
    ("ApplySpeed", 2),            # 12
    unnamed(2),                   # 13
    ("ApplyDirection", 2),        # 14
    unnamed(2),                   # 15
    ("ApplyDeceleration", 2),     # 16
    ("ApplyRotationSpeed", 2),    # 17
    unnamed(2),                   # 18
    ("ApplyGravityStrength", 2),  # 19
    unnamed(3),                   # 20
    ("ControlEntry", 3),          # 21
    ("QuerySpeed", 1),            # 22
    ("QueryThrust", 1),           # 23
    ("QueryDeceleration", 1),     # 24
    ("QueryGravityStrength", 1),  # 25
]

INTEGER_VALUE = [
    DESTRUCTOR,                   # 0
    ("Destroy", 0),               # 1
    ("Clone", 0),                 # 2
    ("IsSame", 1),                # 3
    ("Tag", 0),                   # 4
]

# Class name -> its slot table.
SLOT_TABLES = {
    "MovementSettings": MOVEMENT_SETTINGS,
    "MovementInstance": MOVEMENT_INSTANCE,
    "IntegerValue": INTEGER_VALUE,
}
