// Each stored settings field and the member that holds it, in block order, for a
// class that has the fields of Settings; held to the contract's list when the
// core compiles, so a member left out, renamed, moved or of another signedness is
// a build error.
#pragma once
#include "contract/host_contract.h"
#include "core/settings/field_members.h"

namespace torvane {

#define TORVANE_SETTINGS_MEMBERS(Class)                                                                  \
    TORVANE_FIELD_MEMBER(Class, thrustPower), TORVANE_FIELD_MEMBER(Class, rotationSpeed),                \
        TORVANE_FIELD_MEMBER(Class, initialSpeed), TORVANE_FIELD_MEMBER(Class, initialDirections),       \
        TORVANE_FIELD_MEMBER(Class, deceleration), TORVANE_FIELD_MEMBER(Class, gravityStrength),         \
        TORVANE_FIELD_MEMBER(Class, gravityDirections), TORVANE_FIELD_MEMBER(Class, player),             \
        TORVANE_FIELD_MEMBER(Class, thrusterButton), TORVANE_FIELD_MEMBER(Class, trailingValue)

template <class Object, int Count>
constexpr bool SettingsMembersFollowContract(const FieldMember<Object> (&members)[Count]) {
    return FollowsContract(members, contract::kSettingsFields,
                           [](const FieldMember<Object>& member, const contract::SettingsField& field) {
                               return field.isSigned ? member.integer != nullptr : member.natural != nullptr;
                           });
}

}  // namespace torvane
