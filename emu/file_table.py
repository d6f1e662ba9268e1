"""Files as the emulated process sees them: named byte strings, and open handles
with a position each. A file can be told to fail its next reads or writes, or
to move fewer bytes than asked."""

from dataclasses import dataclass, field

FIRST_HANDLE = 0x100
HANDLE_STEP = 4
INVALID_HANDLE_VALUE = 0xFFFFFFFF


@dataclass
class OpenFile:
    name: str
    position: int = 0


@dataclass
class Faults:
    fail_writes: bool = False
    fail_reads: bool = False
    move_at_most: int = None  # bytes per call; None moves all


@dataclass
class FileTable:
    contents: dict = field(default_factory=dict)   # name -> bytearray
    handles: dict = field(default_factory=dict)    # handle -> OpenFile
    faults: Faults = field(default_factory=Faults)
    next_handle: int = FIRST_HANDLE

    def open(self, name, truncate):
        """A new handle at the start of the file; truncate empties it first. A
        name never written before opens as an empty file."""
        if truncate or name not in self.contents:
            self.contents[name] = bytearray()
        handle = self.next_handle
        self.next_handle += HANDLE_STEP
        self.handles[handle] = OpenFile(name)
        return handle

    def close(self, handle):
        del self.handles[handle]

    def write(self, handle, data):
        """(success, bytes written) of one synchronous write."""
        opened = self.handles.get(handle)
        if opened is None or self.faults.fail_writes:
            return False, 0
        if self.faults.move_at_most is not None:
            data = data[: self.faults.move_at_most]
        content = self.contents[opened.name]
        end = opened.position + len(data)
        if len(content) < opened.position:
            content.extend(b"\0" * (opened.position - len(content)))
        content[opened.position:end] = data
        opened.position = end
        return True, len(data)

    def read(self, handle, size):
        """(success, bytes) of one synchronous read; at the end of the file a
        read succeeds and moves nothing, as on Windows."""
        opened = self.handles.get(handle)
        if opened is None or self.faults.fail_reads:
            return False, b""
        if self.faults.move_at_most is not None:
            size = min(size, self.faults.move_at_most)
        content = self.contents[opened.name]
        data = bytes(content[opened.position:opened.position + size])
        opened.position += len(data)
        return True, data
