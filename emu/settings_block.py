"""Settings blocks as the host's editor stores them, built from the contract's
field table: the version byte, then each field's 32 bits, little-endian."""

import struct

from emu.layout import CONTRACT


def encode(fields=None, version=None):
    """A block of the defaults with `fields` (name -> value) over them."""
    values = dict(CONTRACT.SETTINGS_DEFAULTS, **(fields or {}))
    unknown = set(values) - set(CONTRACT.SETTINGS_DEFAULTS)
    if unknown:
        raise KeyError(f"no settings field {sorted(unknown)}")
    block = bytearray(CONTRACT.SETTINGS_BLOCK_SIZE)
    block[0] = CONTRACT.SETTINGS_BLOCK_VERSION if version is None else version
    for name, offset, *_ in CONTRACT.SETTINGS_FIELDS:
        struct.pack_into("<I", block, offset, values[name] & 0xFFFFFFFF)
    return bytes(block)
