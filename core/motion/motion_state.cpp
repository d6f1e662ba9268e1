/*
 * Copies an instance's state out to a plain MotionState, and packs that struct into the saved
 * record and unpacks it again. One macro lists the fields for both classes, so index i means the
 * same field in kStateMembers, kInstanceMembers and contract::kStateRecordFields; the three loops
 * rest on that and the static_asserts hold it. The short accessors skip the tables and touch the
 * instance's members directly. Functions given a MovementInstanceBase cast it unchecked, so the
 * object must really be a MovementInstance.
 */
#include "torvane/motion_state.h"

#include "contract/host_contract.h"
#include "core/motion/movement_instance.h"
#include "core/settings/field_members.h"
#include "platform/little_endian.h"

namespace torvane {

namespace {

// A member's type follows from which pointer it sets: `real` is tested first, then `integer`, and
// a member with neither counts as Uint32.
template <class Object>
constexpr contract::RecordType TypeOf(const FieldMember<Object>& member) {
    if (member.real != nullptr) return contract::RecordType::Double;
    return member.integer != nullptr ? contract::RecordType::Int32 : contract::RecordType::Uint32;
}

template <class Object>
constexpr bool SameType(const FieldMember<Object>& member, const contract::RecordField& field) {
    return TypeOf(member) == field.type;
}

#define TORVANE_STATE_MEMBERS(Class)                                                                                \
    TORVANE_FIELD_MEMBER(Class, x), TORVANE_FIELD_MEMBER(Class, y), TORVANE_FIELD_MEMBER(Class, vx),                 \
        TORVANE_FIELD_MEMBER(Class, vy), TORVANE_FIELD_MEMBER(Class, gx), TORVANE_FIELD_MEMBER(Class, gy),           \
        TORVANE_FIELD_MEMBER(Class, deceleration), TORVANE_FIELD_MEMBER(Class, thrust),                             \
        TORVANE_FIELD_MEMBER(Class, thrusterButton), TORVANE_FIELD_MEMBER(Class, rotationSpeed),                    \
        TORVANE_FIELD_MEMBER(Class, rotationAccumulator), TORVANE_FIELD_MEMBER(Class, gravityStrength),             \
        TORVANE_FIELD_MEMBER(Class, gravityDirection), TORVANE_FIELD_MEMBER(Class, halted),                         \
        TORVANE_FIELD_MEMBER(Class, thrustRequest), TORVANE_FIELD_MEMBER(Class, turnRightRequest),                  \
        TORVANE_FIELD_MEMBER(Class, turnLeftRequest)

// The record's fields in both classes, each held to the contract's list, so that a
// field is copied to the field of its name and type.
constexpr FieldMember<MotionState> kStateMembers[] = {TORVANE_STATE_MEMBERS(MotionState)};
constexpr FieldMember<MovementInstance> kInstanceMembers[] = {TORVANE_STATE_MEMBERS(MovementInstance)};
#undef TORVANE_STATE_MEMBERS
static_assert(FollowsContract(kStateMembers, contract::kStateRecordFields, SameType<MotionState>),
              "MotionState must hold the contract's state record fields, in record order and of their types");
static_assert(FollowsContract(kInstanceMembers, contract::kStateRecordFields, SameType<MovementInstance>));

constexpr int kFieldCount = sizeof kStateMembers / sizeof kStateMembers[0];

}  // namespace

MotionState ReadMotionState(const MovementInstanceBase& instance) {
    const MovementInstance& movement = static_cast<const MovementInstance&>(instance);
    MotionState state;
    for (int i = 0; i < kFieldCount; ++i) kStateMembers[i].SetBits(&state, kInstanceMembers[i].Bits(movement));
    return state;
}

Vector2 ReadPosition(const MovementInstanceBase& instance) {
    const MovementInstance& movement = static_cast<const MovementInstance&>(instance);
    return {movement.x, movement.y};
}

Vector2 ReadVelocity(const MovementInstanceBase& instance) {
    const MovementInstance& movement = static_cast<const MovementInstance&>(instance);
    return {movement.vx, movement.vy};
}

// object->speed keeps its old value until the next unhalted StepFrame derives it from this vector;
// the object's direction, its heading, is not touched.
void SetVelocity(MovementInstanceBase& instance, Vector2 velocity) {
    MovementInstance& movement = static_cast<MovementInstance&>(instance);
    movement.vx = velocity.x;
    movement.vy = velocity.y;
}

// Eight doubles take 64 bytes and nine 32-bit fields 36; with 4 filler bytes that makes the
// record's 104. The caller provides room for all of it.
void EncodeMotionState(const MotionState& state, uint8_t* record) {
    for (int i = 0; i < kFieldCount; ++i) {
        uint8_t* at = record + contract::kStateRecordFields[i].offset;
        uint64_t bits = kStateMembers[i].Bits(state);
        if (kStateMembers[i].real != nullptr) StoreLe64(at, bits);
        else StoreLe32(at, static_cast<uint32_t>(bits));
    }
    // The filler is no field, so the loop leaves it out; without this store it would keep whatever
    // the caller's buffer held.
    StoreLe32(record + kStateFiller, 0);
}

// Nothing is checked here, so `record` must hold a whole record; the filler is not read.
MotionState DecodeMotionState(const uint8_t* record) {
    MotionState state;
    for (int i = 0; i < kFieldCount; ++i) {
        const uint8_t* at = record + contract::kStateRecordFields[i].offset;
        kStateMembers[i].SetBits(&state, kStateMembers[i].real != nullptr ? LoadLe64(at) : LoadLe32(at));
    }
    return state;
}

}  // namespace torvane
