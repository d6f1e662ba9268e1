// The instance operations a host calls between frames, by vtable slot: the one
// lookup that maps names to slots for scenarios and checks the calls of replays
// (which make them with CallInstanceOperation, torvane/movement.h).
// Their slots, names and parameters are the contract's.
#pragma once
#include <stdint.h>

#include <string>
#include <string_view>

#include "contract/host_contract.h"
#include "torvane/host_interface.h"

struct InstanceOperation {
    int slot;
    const char* name;
    int argumentCount;       // int32 arguments after the object
    const char* parameters;  // their names, for messages ("x, y")
};

// Slots kFirstOperationSlot..kLastOperationSlot; null outside.
const InstanceOperation* OperationAtSlot(int slot);
const InstanceOperation* OperationNamed(std::string_view name);
// "PlaceAt, PlaceAtX, ..." for messages; `named` leaves out the slots that have
// no name of their own (Reserved13, ...), which still work when asked for.
std::string OperationNames(bool named = false);
