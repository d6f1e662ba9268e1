"""The process heap in emulated memory: first-fit blocks with 8-byte alignment,
a record of every live block (to find leaks and bad frees), and failures on
demand."""

HEAP_BASE = 0x20000000
HEAP_SIZE = 0x01000000
ALIGNMENT = 8
HANDLE = 0x00500000  # what GetProcessHeap answers


class HeapError(Exception):
    pass


class Heap:
    def __init__(self, machine, base=HEAP_BASE, size=HEAP_SIZE):
        self.machine = machine
        self.base = base
        self.size = size
        machine.map(base, size, "heap")
        self.live = {}          # address -> size
        self.free_spans = [(base, size)]
        self.successes_before_failure = None  # None: never fail
        self.allocations = 0
        self.failures = 0

    def fail_after(self, successes):
        """The allocation after `successes` more successful ones fails, and so
        does every later one, until fail_after(None)."""
        self.successes_before_failure = successes

    def allocate(self, size):
        """An address, or 0 when memory cannot be had."""
        if self.successes_before_failure == 0:
            self.failures += 1
            return 0
        need = max(ALIGNMENT, (size + ALIGNMENT - 1) & ~(ALIGNMENT - 1))
        for i, (start, length) in enumerate(self.free_spans):
            if length >= need:
                self.free_spans[i] = (start + need, length - need)
                self.live[start] = size
                self.allocations += 1
                if self.successes_before_failure is not None:
                    self.successes_before_failure -= 1
                # Fresh blocks are not zero on Windows; nor are they here.
                self.machine.write(start, b"\xCD" * need)
                return start
        return 0

    def release(self, address):
        if address == 0:
            return
        if address not in self.live:
            raise HeapError(f"free of {address:#x}, which is not a live heap block")
        size = self.live.pop(address)
        need = max(ALIGNMENT, (size + ALIGNMENT - 1) & ~(ALIGNMENT - 1))
        self.machine.write(address, b"\xDD" * need)  # catches use after free
        self.free_spans.append((address, need))
        self.free_spans.sort()
        merged = []
        for start, length in self.free_spans:
            if merged and merged[-1][0] + merged[-1][1] == start:
                merged[-1] = (merged[-1][0], merged[-1][1] + length)
            else:
                merged.append((start, length))
        self.free_spans = merged

    def block_size(self, address):
        return self.live.get(address)
