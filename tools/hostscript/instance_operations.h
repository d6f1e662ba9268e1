// The instance operations a host calls between frames, by vtable slot: the one
// lookup that maps names to slots for scenarios and slots to calls for replays.
// Their slots, names and parameters are the contract's.
#pragma once
#include <stdint.h>

#include <string>
#include <string_view>

#include "contract/host_contract.h"
#include "core/host/host_interface.h"

class MovementInstanceBase;

struct InstanceOperation {
    int slot;
    const char* name;
    int argumentCount;       // int32 arguments after the object
    const char* parameters;  // their names, for messages ("x, y")
    // Calls the operation; operations without a result answer 0.
    int32_t (*call)(MovementInstanceBase& instance, HostObject* object, const int32_t* parameters);
};

// Slots kFirstOperationSlot..kLastOperationSlot; null outside.
const InstanceOperation* OperationAtSlot(int slot);
const InstanceOperation* OperationNamed(std::string_view name);
// "PlaceAt, PlaceAtX, ..." for messages; `named` leaves out the slots that have
// no name of their own (Reserved13, ...), which still work when asked for.
std::string OperationNames(bool named = false);
