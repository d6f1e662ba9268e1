// Tables that lay a class's stored fields out by one of the contract's field
// lists (the settings block, the saved state record): each entry names a member as
// the contract names its field and points at it, plain data with no code of its
// own. FollowsContract holds such a table to the contract's list when the core
// compiles, so a member left out, renamed, moved or of another type is a build
// error.
#pragma once
#include <stdint.h>

namespace torvane {

template <class Object>
struct FieldMember {
    const char* name;
    // Exactly one of these points at the member, by its type.
    double Object::*real = nullptr;
    int32_t Object::*integer = nullptr;
    uint32_t Object::*natural = nullptr;

    constexpr FieldMember(const char* field, double Object::*member) : name(field), real(member) {}
    constexpr FieldMember(const char* field, int32_t Object::*member) : name(field), integer(member) {}
    constexpr FieldMember(const char* field, uint32_t Object::*member) : name(field), natural(member) {}

    // The member's bits: a double's 64, an integer's 32.
    constexpr uint64_t Bits(const Object& object) const {
        if (real != nullptr) return __builtin_bit_cast(uint64_t, object.*real);
        if (integer != nullptr) return static_cast<uint32_t>(object.*integer);
        return object.*natural;
    }
    constexpr void SetBits(Object* object, uint64_t bits) const {
        if (real != nullptr) object->*real = __builtin_bit_cast(double, bits);
        else if (integer != nullptr) object->*integer = static_cast<int32_t>(static_cast<uint32_t>(bits));
        else object->*natural = static_cast<uint32_t>(bits);
    }
};

// An entry for Class::field, named as the member is.
#define TORVANE_FIELD_MEMBER(Class, field) FieldMember<Class>(#field, &Class::field)

constexpr bool SameName(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

// True when `members` are exactly the contract's `fields`, in their order, each of
// the type `SameType(member, field)` accepts.
template <class Member, int MemberCount, class Field, int FieldCount, class TypeCheck>
constexpr bool FollowsContract(const Member (&members)[MemberCount], const Field (&fields)[FieldCount],
                               TypeCheck SameType) {
    if (MemberCount != FieldCount) return false;
    for (int i = 0; i < FieldCount; ++i)
        if (!SameName(members[i].name, fields[i].name) || !SameType(members[i], fields[i])) return false;
    return true;
}

}  // namespace torvane
