// The saved run-time state of one instance: 104 bytes, little-endian, written and
// read through the control entry. Position, direction, speed and player live in
// the host's object and are not part of it.
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"  // kMotionStateRecordSize and each field's offset, kState...

namespace torvane {

class MovementInstance;

void EncodeMotionState(const MovementInstance& instance, uint8_t* record);
// Copies all seventeen fields, as stored, into the instance.
void DecodeMotionState(const uint8_t* record, MovementInstance* instance);

}  // namespace torvane
