/*
 * Folds frames and results into one running 64-bit value. AddFrame lays the state out
 * little-endian in a local buffer and AddResult does the same with four bytes, then both pass
 * through AddBytes. The value therefore depends on the order of the calls, and nothing marks where
 * a frame ends and a result begins.
 */
#include "tools/hostscript/state_hash.h"

#include "contract/host_contract.h"
#include "platform/little_endian.h"
#include "tools/hostscript/host_script.h"

using torvane::HostObject;
using torvane::HostObjectFieldEntry;
using torvane::kHostObjectFields;

namespace {

constexpr uint64_t kFnvPrime = 0x100000001b3ull;
constexpr uint64_t kCanonicalNaN = 0x7ff8000000000000ull;

// With the sign masked off, infinity equals 0x7ff0000000000000 and only NaNs lie above it:
// 0xfff8000000000000 is one, 0xfff0000000000000 is not.
bool IsNaN(uint64_t bits) { return (bits & 0x7fffffffffffffffull) > 0x7ff0000000000000ull; }

}  // namespace

void StateHash::AddBytes(const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        value_ ^= bytes[i];
        value_ *= kFnvPrime;
    }
}

void StateHash::AddFrame(const HostObject& object, int32_t code, const uint8_t* record) {
    uint8_t state[kFrameStateSize];
    uint8_t* at = state;
    for (const HostObjectFieldEntry& field : kHostObjectFields) {
        StoreLe32(at, static_cast<uint32_t>(object.*field.member));
        at += 4;
    }
    StoreLe32(at, static_cast<uint32_t>(code));
    at += 4;
    for (const contract::RecordField& field : contract::kStateRecordFields) {
        if (field.type == contract::RecordType::Double) {
            const uint64_t bits = LoadLe64(record + field.offset);
            StoreLe64(at, IsNaN(bits) ? kCanonicalNaN : bits);
            at += 8;
        } else {
            StoreLe32(at, LoadLe32(record + field.offset));
            at += 4;
        }
    }
    // The length comes from what was written, so unused buffer bytes never reach the hash.
    AddBytes(state, static_cast<int>(at - state));
}

void StateHash::AddResult(int32_t result) {
    uint8_t bytes[4];
    StoreLe32(bytes, static_cast<uint32_t>(result));
    AddBytes(bytes, 4);
}
