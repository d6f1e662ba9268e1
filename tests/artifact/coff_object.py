"""A minimal reader of i386 COFF object files: sections, symbols and relocations,
enough to read a virtual table out of an object the compiler produced."""

import struct
from dataclasses import dataclass, field

FILE_HEADER = struct.Struct("<HHIIIHH")
SECTION_HEADER = struct.Struct("<8sIIIIIIHHI")
SYMBOL = struct.Struct("<8sIhHBB")
RELOCATION = struct.Struct("<IIH")

MACHINE_I386 = 0x14C
REL_I386_DIR32 = 0x0006


@dataclass
class Section:
    name: str
    size: int
    relocations: list = field(default_factory=list)  # (offset, symbol name, type)


@dataclass
class Symbol:
    name: str
    value: int
    section: int  # 1-based section number; 0 undefined, negative absolute/debug


class CoffObject:
    def __init__(self, path):
        with open(path, "rb") as file:
            data = file.read()
        machine, section_count, _, symbol_table, symbol_count, optional_size, _ = FILE_HEADER.unpack_from(data, 0)
        if machine != MACHINE_I386:
            raise ValueError(f"{path}: machine {machine:#x} is not i386")
        strings_at = symbol_table + symbol_count * SYMBOL.size

        def name_at(raw):
            if raw[:4] == b"\0\0\0\0":
                offset = struct.unpack_from("<I", raw, 4)[0]
                end = data.index(b"\0", strings_at + offset)
                return data[strings_at + offset:end].decode()
            return raw.rstrip(b"\0").decode()

        # Symbol table indexes count auxiliary records too, so keep them as gaps.
        self.symbols_by_index = {}
        index = 0
        while index < symbol_count:
            raw, value, section, _, _, aux = SYMBOL.unpack_from(data, symbol_table + index * SYMBOL.size)
            self.symbols_by_index[index] = Symbol(name_at(raw), value, section)
            index += 1 + aux

        self.sections = []
        headers_at = FILE_HEADER.size + optional_size
        for number in range(section_count):
            (raw, _, _, size, _, relocations_at, _, relocation_count, _, _) = SECTION_HEADER.unpack_from(
                data, headers_at + number * SECTION_HEADER.size)
            section = Section(raw.rstrip(b"\0").decode(), size)
            for r in range(relocation_count):
                offset, symbol_index, kind = RELOCATION.unpack_from(data, relocations_at + r * RELOCATION.size)
                section.relocations.append((offset, self.symbols_by_index[symbol_index].name, kind))
            self.sections.append(section)

    def defined(self, name):
        """The defined symbol of that name, or None."""
        for symbol in self.symbols_by_index.values():
            if symbol.name == name and symbol.section > 0:
                return symbol
        return None

    def pointer_table(self, name):
        """The symbols that the 32-bit pointers of the table `name` point to, in order.
        The table runs from the symbol to the end of its section, as a virtual table
        does in its own section; every slot must carry one absolute relocation."""
        symbol = self.defined(name)
        if symbol is None:
            return None
        section = self.sections[symbol.section - 1]
        targets = {offset: (target, kind) for offset, target, kind in section.relocations}
        slots = []
        for offset in range(symbol.value, section.size, 4):
            target, kind = targets.get(offset, (None, None))
            if kind != REL_I386_DIR32:
                raise ValueError(f"{name}: slot at {offset:#x} holds no absolute pointer")
            slots.append(target)
        return slots
