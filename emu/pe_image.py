"""A PE32 image as the Windows loader would place it: its bytes laid out at a
base address (relocated when that is not the preferred one), its imports, its
exports and its resources."""

import struct
from dataclasses import dataclass, field

import pefile

RT_ICON = 3
RT_STRING = 6
RT_GROUP_ICON = 14
RT_VERSION = 16

IMAGE_FILE_MACHINE_I386 = 0x14C
IMAGE_FILE_DLL = 0x2000
IMAGE_REL_BASED_ABSOLUTE = 0
IMAGE_REL_BASED_HIGHLOW = 3


class ImageError(Exception):
    pass


@dataclass
class Import:
    dll: str        # as named in the import directory, e.g. "KERNEL32.dll"
    name: str       # the function's name, or "#ordinal" for an import by ordinal
    slot_rva: int   # where the loader writes the bound address


@dataclass
class Resource:
    type_id: int
    name_id: int
    language: int
    rva: int
    size: int


@dataclass
class PeImage:
    path: str
    preferred_base: int
    base: int
    size: int
    entry_rva: int
    memory: bytearray            # the whole image as mapped, relocated
    imports: list = field(default_factory=list)
    exports: dict = field(default_factory=dict)          # name -> rva
    export_ordinals: dict = field(default_factory=dict)  # name -> ordinal
    resources: list = field(default_factory=list)
    relocations_applied: int = 0

    def address(self, rva):
        return self.base + rva

    def find_resource(self, type_id, name_id, language=None):
        """The resource of that type and numeric id; the given language first,
        then any language (as the loader falls back)."""
        matches = [r for r in self.resources if r.type_id == type_id and r.name_id == name_id]
        for r in matches:
            if language is None or r.language == language:
                return r
        return matches[0] if matches else None

    def resource_bytes(self, resource):
        return bytes(self.memory[resource.rva:resource.rva + resource.size])

    def string_entry(self, string_id, language=1033):
        """(rva of its UTF-16 characters, character count) of a string-table
        entry, or None when the table has no such string."""
        block = self.find_resource(RT_STRING, (string_id >> 4) + 1, language)
        if block is None:
            return None
        at = block.rva
        end = block.rva + block.size
        for index in range(16):
            if at + 2 > end:
                return None
            (length,) = struct.unpack_from("<H", self.memory, at)
            if index == (string_id & 15):
                return (at + 2, length) if length else None
            at += 2 + 2 * length
        return None

    def string(self, string_id, language=1033):
        entry = self.string_entry(string_id, language)
        if entry is None:
            return None
        rva, length = entry
        return bytes(self.memory[rva:rva + 2 * length]).decode("utf-16-le")


def load_pe(path, base=None):
    """Lays out the image at `base` (its preferred base by default)."""
    pe = pefile.PE(path, fast_load=False)
    if pe.FILE_HEADER.Machine != IMAGE_FILE_MACHINE_I386:
        raise ImageError(f"{path}: not an i386 image (machine {pe.FILE_HEADER.Machine:#x})")
    if pe.OPTIONAL_HEADER.Magic != 0x10B:
        raise ImageError(f"{path}: not a PE32 image")
    if not pe.FILE_HEADER.Characteristics & IMAGE_FILE_DLL:
        raise ImageError(f"{path}: not a dynamic library")

    preferred = pe.OPTIONAL_HEADER.ImageBase
    size = pe.OPTIONAL_HEADER.SizeOfImage
    memory = bytearray(size)
    headers = pe.OPTIONAL_HEADER.SizeOfHeaders
    memory[:headers] = pe.__data__[:headers]
    for section in pe.sections:
        # Raw data past the virtual size is file padding; the rest stays zero.
        length = min(section.SizeOfRawData, section.Misc_VirtualSize or section.SizeOfRawData)
        raw = section.get_data()[:length]
        memory[section.VirtualAddress:section.VirtualAddress + len(raw)] = raw

    image = PeImage(path=path, preferred_base=preferred, base=preferred if base is None else base,
                    size=size, entry_rva=pe.OPTIONAL_HEADER.AddressOfEntryPoint, memory=memory)
    if image.base != preferred:
        image.relocations_applied = _relocate(pe, memory, image.base - preferred)

    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        dll = entry.dll.decode("ascii")
        for imp in entry.imports:
            name = imp.name.decode("ascii") if imp.name else f"#{imp.ordinal}"
            image.imports.append(Import(dll, name, imp.address - preferred))

    if hasattr(pe, "DIRECTORY_ENTRY_EXPORT"):
        for symbol in pe.DIRECTORY_ENTRY_EXPORT.symbols:
            if symbol.name:
                name = symbol.name.decode("ascii")
                image.exports[name] = symbol.address
                image.export_ordinals[name] = symbol.ordinal

    root = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for type_entry in root.entries if root else []:
        for name_entry in type_entry.directory.entries if hasattr(type_entry, "directory") else []:
            for lang_entry in name_entry.directory.entries if hasattr(name_entry, "directory") else []:
                data = lang_entry.data.struct
                image.resources.append(Resource(type_entry.id, name_entry.id, lang_entry.id,
                                                data.OffsetToData, data.Size))
    return image


def _relocate(pe, memory, delta):
    """Applies the base relocations for a move by `delta`; returns how many."""
    if not hasattr(pe, "DIRECTORY_ENTRY_BASERELOC"):
        raise ImageError("the image must move but carries no relocations")
    count = 0
    for block in pe.DIRECTORY_ENTRY_BASERELOC:
        for entry in block.entries:
            if entry.type == IMAGE_REL_BASED_ABSOLUTE:
                continue
            if entry.type != IMAGE_REL_BASED_HIGHLOW:
                raise ImageError(f"relocation type {entry.type} at rva {entry.rva:#x} is not one of i386's")
            (value,) = struct.unpack_from("<I", memory, entry.rva)
            struct.pack_into("<I", memory, entry.rva, (value + delta) & 0xFFFFFFFF)
            count += 1
    return count
