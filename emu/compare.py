"""Compares two replay results and says where they first part: the frame and
field of the trace, the index and routine of a host call, the index of a
result, or the file, record and field of a saved state.

Doubles must match bit for bit, with one exception: when an operation meets
two NaNs, IEEE 754 leaves open which one's payload the result carries, and two
compilers that order the operands differently may both be right. So a NaN
matches any NaN; every such pair is listed in `nan_payloads` so that it is
seen, not hidden."""

import struct

from emu import layout as L
from emu.executor import TRACE_DOUBLES


def _is_nan_bits(hex_bits):
    exponent_and_fraction = int(hex_bits, 16) & 0x7FFFFFFFFFFFFFFF
    return exponent_and_fraction > 0x7FF0000000000000


class Comparison:
    def __init__(self, expected, actual, names=("expected", "actual")):
        self.names = names
        self.nan_payloads = []  # where two different NaNs were taken as equal
        self.difference = self._first_difference(expected, actual)

    def _doubles_match(self, a, b, where):
        if a == b:
            return True
        if _is_nan_bits(a) and _is_nan_bits(b):
            self.nan_payloads.append(where)
            return True
        return False

    def _first_difference(self, expected, actual):
        a, b = self.names
        if expected.get("format") != actual.get("format"):
            return f"format: {a} {expected.get('format')!r}, {b} {actual.get('format')!r}"

        for row_a, row_b in zip(expected["trace"], actual["trace"]):
            for field in list(row_a) + [f for f in row_b if f not in row_a]:
                value_a, value_b = row_a.get(field), row_b.get(field)
                where = f"trace frame {row_a.get('frame')}, field {field}"
                if field in TRACE_DOUBLES and isinstance(value_a, str) and isinstance(value_b, str):
                    if self._doubles_match(value_a, value_b, where):
                        continue
                elif value_a == value_b:
                    continue
                return f"{where}: {a} {value_a!r}, {b} {value_b!r}"
        if len(expected["trace"]) != len(actual["trace"]):
            return f"trace length: {a} {len(expected['trace'])} frames, {b} {len(actual['trace'])}"

        for index, (call_a, call_b) in enumerate(zip(expected["calls"], actual["calls"])):
            if call_a != call_b:
                return f"host call {index + 1}: {a} {_call(call_a)}, {b} {_call(call_b)}"
        if len(expected["calls"]) != len(actual["calls"]):
            return f"host call count: {a} {len(expected['calls'])}, {b} {len(actual['calls'])}"

        for index, (value_a, value_b) in enumerate(zip(expected["results"], actual["results"])):
            if value_a != value_b:
                return f"result {index + 1}: {a} {value_a}, {b} {value_b}"
        if len(expected["results"]) != len(actual["results"]):
            return f"result count: {a} {len(expected['results'])}, {b} {len(actual['results'])}"

        files_a, files_b = expected["files"], actual["files"]
        for name in sorted(files_a.keys() | files_b.keys()):
            if name not in files_a or name not in files_b:
                return f"file {name!r} only in {a if name in files_a else b}"
            difference = self._file_difference(name, bytes.fromhex(files_a[name]), bytes.fromhex(files_b[name]))
            if difference:
                return difference
        # Every frame's full state, NaNs counted as one: what the trace does not show.
        if expected.get("stateHash") != actual.get("stateHash"):
            return f"state hash: {a} {expected.get('stateHash')}, {b} {actual.get('stateHash')}"
        return None

    def _file_difference(self, name, data_a, data_b):
        a, b = self.names
        if len(data_a) != len(data_b):
            return f"file {name!r} length: {a} {len(data_a)} bytes, {b} {len(data_b)}"
        if len(data_a) % L.STATE_RECORD_SIZE:
            for offset, (x, y) in enumerate(zip(data_a, data_b)):
                if x != y:
                    return f"file {name!r} byte {offset}: {a} {x:#04x}, {b} {y:#04x}"
            return None
        # Whole state records: compare field by field.
        fields = L.STATE_RECORD_FIELDS + [("filler", L.STATE_RECORD_FILLER, "<I")]
        for start in range(0, len(data_a), L.STATE_RECORD_SIZE):
            for field, offset, fmt in fields:
                size = struct.calcsize(fmt)
                chunk_a = data_a[start + offset:start + offset + size]
                chunk_b = data_b[start + offset:start + offset + size]
                where = f"file {name!r} record {start // L.STATE_RECORD_SIZE + 1}, field {field}"
                if fmt == "<d":
                    if self._doubles_match(chunk_a[::-1].hex(), chunk_b[::-1].hex(), where):
                        continue
                elif chunk_a == chunk_b:
                    continue
                return f"{where}: {a} {chunk_a[::-1].hex()}, {b} {chunk_b[::-1].hex()}"
        return None


def first_difference(expected, actual, names=("expected", "actual")):
    """None when the results match, else a sentence saying where they first differ."""
    return Comparison(expected, actual, names).difference


def _call(call):
    args = ", ".join(str(value) for value in call.get("args", []))
    return f"{call.get('routine')}({args}) -> {call.get('result')}"
