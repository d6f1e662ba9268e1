/*
 * Writes an instance's seventeen state fields into the saved record and reads them back, straight
 * from and to the MovementInstance. kMembers says which member holds field i and
 * contract::kStateRecordFields where its bytes lie, so both loops walk the two lists by one index.
 * The control entry decodes only after a full read, because decoding overwrites the live instance
 * field by field.
 */
#include "core/motion/motion_state_record.h"

#include "core/motion/movement_instance.h"
#include "core/settings/field_members.h"
#include "platform/little_endian.h"

namespace torvane {

namespace {

using Member = FieldMember<MovementInstance>;

constexpr contract::RecordType TypeOf(const Member& member) {
    if (member.real != nullptr) return contract::RecordType::Double;
    return member.integer != nullptr ? contract::RecordType::Int32 : contract::RecordType::Uint32;
}

// Each field of the record and the member that holds it, in record order.
constexpr Member kMembers[] = {
    TORVANE_FIELD_MEMBER(MovementInstance, x),
    TORVANE_FIELD_MEMBER(MovementInstance, y),
    TORVANE_FIELD_MEMBER(MovementInstance, vx),
    TORVANE_FIELD_MEMBER(MovementInstance, vy),
    TORVANE_FIELD_MEMBER(MovementInstance, gx),
    TORVANE_FIELD_MEMBER(MovementInstance, gy),
    TORVANE_FIELD_MEMBER(MovementInstance, deceleration),
    TORVANE_FIELD_MEMBER(MovementInstance, thrust),
    TORVANE_FIELD_MEMBER(MovementInstance, thrusterButton),
    TORVANE_FIELD_MEMBER(MovementInstance, rotationSpeed),
    TORVANE_FIELD_MEMBER(MovementInstance, rotationAccumulator),
    TORVANE_FIELD_MEMBER(MovementInstance, gravityStrength),
    TORVANE_FIELD_MEMBER(MovementInstance, gravityDirection),
    TORVANE_FIELD_MEMBER(MovementInstance, halted),
    TORVANE_FIELD_MEMBER(MovementInstance, thrustRequest),
    TORVANE_FIELD_MEMBER(MovementInstance, turnRightRequest),
    TORVANE_FIELD_MEMBER(MovementInstance, turnLeftRequest),
};
// Reordering or retyping either list alone stops the build here, before a field could be stored at
// another's offset or width.
static_assert(FollowsContract(kMembers, contract::kStateRecordFields,
                              [](const Member& member, const contract::RecordField& field) {
                                  return TypeOf(member) == field.type;
                              }),
              "kMembers must be the contract's state record fields, in record order and of their types");

}  // namespace

void EncodeMotionState(const MovementInstance& instance, uint8_t* record) {
    for (int i = 0; i < static_cast<int>(sizeof kMembers / sizeof kMembers[0]); ++i) {
        uint8_t* at = record + contract::kStateRecordFields[i].offset;
        uint64_t bits = kMembers[i].Bits(instance);
        // A double needs all 64 bits; the other fields are four bytes wide, so storing eight would
        // run into the bytes that follow.
        if (kMembers[i].real != nullptr) StoreLe64(at, bits);
        else StoreLe32(at, static_cast<uint32_t>(bits));
    }
    // SaveState passes an uninitialised buffer and writes it out whole, so without this the file
    // would get stray bytes.
    StoreLe32(record + kStateFiller, 0);
}

// Values go in as stored, with no range check. The instance's settings pointer is not in the
// record and stays as it was.
void DecodeMotionState(const uint8_t* record, MovementInstance* instance) {
    for (int i = 0; i < static_cast<int>(sizeof kMembers / sizeof kMembers[0]); ++i) {
        const uint8_t* at = record + contract::kStateRecordFields[i].offset;
        kMembers[i].SetBits(instance, kMembers[i].real != nullptr ? LoadLe64(at) : LoadLe32(at));
    }
}

}  // namespace torvane
