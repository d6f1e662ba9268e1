"""The host's contract for the three interfaces it calls, as the artifact check
reads it: for every virtual table slot, the operation's name (None where the
operation has no name of its own) and its number of arguments. The count matters
as much as the order: a thiscall operation pops its own arguments, so a wrong
count unbalances the host's stack. Slot 0 is always the virtual destructor.

The slot numbers are the contract's (contract/host_contract.toml), read from the
Python module the build generated from it (on the PYTHONPATH the test sets);
this file only puts them in slot order."""

import host_contract

DESTRUCTOR = ("destructor", 0)


def in_slot_order(slots):
    """[(name or None, argument count)] indexed by slot, from name -> (slot, count)."""
    table = [DESTRUCTOR] + [None] * len(slots)
    for name, (slot, arguments) in slots.items():
        if not 1 <= slot < len(table) or table[slot] is not None:
            raise ValueError(f"slot {slot} of {name} is out of order or taken twice")
        table[slot] = (None if name.startswith("Reserved") else name, arguments)
    return table


# Class name -> its slot table.
SLOT_TABLES = {
    "MovementSettings": in_slot_order(host_contract.SETTINGS_SLOTS),
    "MovementInstance": in_slot_order(host_contract.INSTANCE_SLOTS),
    "IntegerValue": in_slot_order(host_contract.VALUE_SLOTS),
}
