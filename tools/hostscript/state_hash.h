// The state hash of a host script's execution (docs/host-script.md, "State
// hash"): FNV-1a 64 over the full state after every frame and the result of every
// call and control step. Every executor (native, the DLL on the emulated i386 and
// under Wine, the WebAssembly build in a page) computes it the same way, so one
// number says whether two builds moved identically through a run of any length.
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"
#include "torvane/host_interface.h"

// Bytes of one frame's state: the host object's seven fields, the frame's report
// code, and the instance's fields as the saved state record holds them.
inline constexpr int kFrameStateSize = 7 * 4 + 4 + kStateFiller;

// Every double is hashed as its bits, except that any NaN counts as the one quiet
// NaN 0x7ff8000000000000: which payload an operation on NaNs keeps is left open by
// IEEE 754 and differs between x86 and WebAssembly engines.
class StateHash {
public:
    // `record`: the instance's fields as the saved state record lays them out (its
    // first kStateFiller bytes), however the executor got them.
    void AddFrame(const torvane::HostObject& object, int32_t code, const uint8_t* record);
    void AddResult(int32_t result);
    uint64_t value() const { return value_; }

private:
    void AddBytes(const uint8_t* bytes, int count);
    uint64_t value_ = 0xcbf29ce484222325ull;  // FNV-1a 64's offset basis
};
