"""Where things are in a 32-bit process: the host's records and the instance's
fields as the DLL lays them out. The contract's own facts (slots, the state
record, sizes, the identifier, the ordinals) come from the module the build
generated from contract/host_contract.toml, and are passed on from here."""

from emu import paths

CONTRACT = paths.contract()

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
CONTEXT_PLAYERS = CONTRACT.HOST_PLAYERS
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
# pointer, the settings pointer, then the fields of the saved state record in
# the same order and alignment, 8 bytes further on. A test checks this against a
# saved record.
INSTANCE_RECORD_OFFSET = 0x08
INSTANCE_FIELDS = [("settings", 0x04, "<I")] + [  # (name, offset, struct format)
    (name, INSTANCE_RECORD_OFFSET + offset, fmt) for name, offset, fmt in CONTRACT.STATE_RECORD_FIELDS]

STATE_RECORD_SIZE = CONTRACT.STATE_RECORD_SIZE
STATE_RECORD_FIELDS = CONTRACT.STATE_RECORD_FIELDS
STATE_RECORD_FILLER = CONTRACT.STATE_RECORD_FILLER
SETTINGS_BLOCK_SIZE = CONTRACT.SETTINGS_BLOCK_SIZE
MOVEMENT_ID = CONTRACT.MOVEMENT_ID
CONTROL_CODES = CONTRACT.CONTROL_CODES

# Vtable slots, as the host numbers them: name -> (slot, argument count after `this`).
SETTINGS_SLOTS = CONTRACT.SETTINGS_SLOTS
INSTANCE_SLOTS = CONTRACT.INSTANCE_SLOTS
VALUE_SLOTS = CONTRACT.VALUE_SLOTS
INTEGER_VALUE_HELD = 0x04  # the int32 an IntegerValue holds, after its vtable pointer

EXPORT_ORDINALS = CONTRACT.EXPORT_ORDINALS


def slot_arity(slots, slot):
    """Argument count (after `this`) of a slot number, from a slot table."""
    for number, arity in slots.values():
        if number == slot:
            return arity
    raise KeyError(f"no slot {slot}")
