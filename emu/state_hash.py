"""The state hash of an execution (docs/host-script.md, "State hash"), as the
native executor computes it (tools/hostscript/state_hash.cpp): FNV-1a 64 over the full
state after every frame (the host object's seven fields, the frame's report code
and the instance's fields as the saved state record holds them) and over the
result of every call and control step. Any NaN double counts as the one quiet
NaN 0x7ff8000000000000: IEEE 754 leaves open which payload an operation on NaNs
keeps, and x86 and WebAssembly engines keep different ones."""

import struct

from emu import layout as L

OFFSET_BASIS = 0xCBF29CE484222325
PRIME = 0x100000001B3
CANONICAL_NAN = struct.pack("<Q", 0x7FF8000000000000)
_MASK = 0xFFFFFFFFFFFFFFFF
# The record's fields: (offset, size, is a double), in record order.
_RECORD = [(offset, struct.calcsize(fmt), fmt == "<d") for _name, offset, fmt in L.STATE_RECORD_FIELDS]


def _is_nan(double_bytes):
    (bits,) = struct.unpack("<Q", double_bytes)
    return bits & 0x7FFFFFFFFFFFFFFF > 0x7FF0000000000000


class StateHash:
    def __init__(self):
        self.value = OFFSET_BASIS

    def add_bytes(self, data):
        value = self.value
        for byte in data:
            value = ((value ^ byte) * PRIME) & _MASK
        self.value = value

    def add_frame(self, object_fields, code, record):
        """object_fields: the seven int32s in host-script order; record: the
        instance's fields as the state record lays them out (its first 100 bytes)."""
        state = bytearray(struct.pack("<8i", *object_fields, code))
        for offset, size, is_double in _RECORD:
            field = record[offset:offset + size]
            state += CANONICAL_NAN if is_double and _is_nan(field) else field
        self.add_bytes(state)

    def add_result(self, result):
        self.add_bytes(struct.pack("<i", result))
