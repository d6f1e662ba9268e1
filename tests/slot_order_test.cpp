// The host calls the settings, instance and value interfaces by slot number, so
// the order of their virtual operations is a contract. On this (Itanium C++ ABI)
// build a virtual destructor takes two table entries, so slot n >= 1 sits at
// entry n + 1, and a pointer to a virtual member holds 1 + its byte offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "contract/host_contract.h"
#include "core/motion/movement_instance_base.h"
#include "core/settings/movement_settings.h"
#include "core/settings/value.h"

using torvane::HostObject;
using torvane::IntegerValue;
using torvane::MovementInstanceBase;
using torvane::MovementSettings;
using torvane::MovementSettingsBase;
using torvane::ValueBase;

namespace {

template <typename Member>
int SlotOf(Member member) {
    struct Representation {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    } representation;
    static_assert(sizeof(Member) == sizeof(Representation));
    std::memcpy(&representation, &member, sizeof representation);
    if ((representation.pointer & 1) == 0) return -1;  // not virtual
    return static_cast<int>((representation.pointer - 1) / sizeof(void*)) - 1;
}

// The function in slot `slot` of a live object's virtual table, called as the
// ABI calls a member: `this` is its first argument. This is how a host that
// holds a null object reaches its Destroy, without a C++ member call.
void CallSlotWithNullThis(const void* object, int slot) {
    void* const* table;
    std::memcpy(&table, object, sizeof table);
    using Member = void (*)(void* self);
    Member member;
    std::memcpy(&member, &table[slot + 1], sizeof member);  // + 1: the destructor's second entry
    member(nullptr);
}

// Each operation of the class declarations by name, with the slot its
// declaration gives it.
struct DeclaredSlot {
    const char* name;
    int slot;
};

#define TORVANE_SLOT(cls, name) DeclaredSlot{#name, SlotOf(&cls::name)}

std::vector<DeclaredSlot> SettingsDeclarations() {
    using S = MovementSettingsBase;
    return {TORVANE_SLOT(S, Reserved1),      TORVANE_SLOT(S, Destroy),        TORVANE_SLOT(S, ModuleHandle),
            TORVANE_SLOT(S, Reserved4),      TORVANE_SLOT(S, Clone),          TORVANE_SLOT(S, IsSame),
            TORVANE_SLOT(S, Reserved7),      TORVANE_SLOT(S, Reserved8),      TORVANE_SLOT(S, Reserved9),
            TORVANE_SLOT(S, NewValue),       TORVANE_SLOT(S, Reserved11),     TORVANE_SLOT(S, Reserved12),
            TORVANE_SLOT(S, Reserved13),     TORVANE_SLOT(S, Reserved14),     TORVANE_SLOT(S, Reserved15),
            TORVANE_SLOT(S, Reserved16),     TORVANE_SLOT(S, Reserved17),     TORVANE_SLOT(S, SupportsAction),
            TORVANE_SLOT(S, GetPlayer),      TORVANE_SLOT(S, SetPlayer),      TORVANE_SLOT(S, Reserved21),
            TORVANE_SLOT(S, InitialDirections), TORVANE_SLOT(S, LoadBlock),   TORVANE_SLOT(S, Reserved24),
            TORVANE_SLOT(S, CreateInstance)};
}

std::vector<DeclaredSlot> InstanceDeclarations() {
    using I = MovementInstanceBase;
    return {TORVANE_SLOT(I, Initialise),        TORVANE_SLOT(I, Destroy),           TORVANE_SLOT(I, Reserved3),
            TORVANE_SLOT(I, StepFrame),         TORVANE_SLOT(I, PlaceAt),           TORVANE_SLOT(I, PlaceAtX),
            TORVANE_SLOT(I, PlaceAtY),          TORVANE_SLOT(I, Halt),              TORVANE_SLOT(I, BounceBack),
            TORVANE_SLOT(I, ReverseVelocity),   TORVANE_SLOT(I, Resume),            TORVANE_SLOT(I, ApplySpeed),
            TORVANE_SLOT(I, Reserved13),        TORVANE_SLOT(I, ApplyDirection),    TORVANE_SLOT(I, Reserved15),
            TORVANE_SLOT(I, ApplyDeceleration), TORVANE_SLOT(I, ApplyRotationSpeed), TORVANE_SLOT(I, Reserved18),
            TORVANE_SLOT(I, ApplyGravityStrength), TORVANE_SLOT(I, Reserved20),     TORVANE_SLOT(I, ControlEntry),
            TORVANE_SLOT(I, QuerySpeed),        TORVANE_SLOT(I, QueryThrust),       TORVANE_SLOT(I, QueryDeceleration),
            TORVANE_SLOT(I, QueryGravityStrength)};
}

std::vector<DeclaredSlot> ValueDeclarations() {
    return {TORVANE_SLOT(ValueBase, Destroy), TORVANE_SLOT(ValueBase, Clone), TORVANE_SLOT(ValueBase, IsSame),
            TORVANE_SLOT(ValueBase, Tag)};
}

#undef TORVANE_SLOT

template <size_t N>
void ExpectContractSlots(const contract::Slot (&contract)[N], const std::vector<DeclaredSlot>& declared) {
    ASSERT_EQ(declared.size(), N);
    for (const contract::Slot& slot : contract) {
        SCOPED_TRACE(slot.name);
        auto found = std::find_if(declared.begin(), declared.end(),
                                  [&](const DeclaredSlot& d) { return std::string_view(d.name) == slot.name; });
        ASSERT_NE(found, declared.end()) << "no declared operation of that name";
        EXPECT_EQ(found->slot, slot.slot);
    }
}

int DeclaredSlotOf(const std::vector<DeclaredSlot>& declared, std::string_view name) {
    for (const DeclaredSlot& d : declared)
        if (name == d.name) return d.slot;
    return -1;
}

}  // namespace

// The class declarations own the slot order; the contract's tables must agree.
TEST(SlotOrder, DeclarationsFollowTheContract) {
    {
        SCOPED_TRACE("settings");
        ExpectContractSlots(contract::kSettingsSlots, SettingsDeclarations());
    }
    {
        SCOPED_TRACE("instance");
        ExpectContractSlots(contract::kInstanceSlots, InstanceDeclarations());
    }
    {
        SCOPED_TRACE("value");
        ExpectContractSlots(contract::kValueSlots, ValueDeclarations());
    }
}

// A few slots as the host documents them, written out independently of the
// contract's tables.
TEST(SlotOrder, PinnedSlots) {
    const struct {
        std::vector<DeclaredSlot> declared;
        const char* name;
        int slot;
    } pins[] = {
        {SettingsDeclarations(), "Destroy", 2},     {SettingsDeclarations(), "LoadBlock", 23},
        {SettingsDeclarations(), "CreateInstance", 25}, {InstanceDeclarations(), "Destroy", 2},
        {InstanceDeclarations(), "StepFrame", 4},   {InstanceDeclarations(), "ControlEntry", 21},
        {InstanceDeclarations(), "QueryGravityStrength", 25}, {ValueDeclarations(), "Tag", 4},
    };
    for (const auto& pin : pins) EXPECT_EQ(DeclaredSlotOf(pin.declared, pin.name), pin.slot) << pin.name;
}

// The host may end a null object with its Destroy, which must simply return. Run
// in a child process, so that a crash fails this test rather than the run.
TEST(SlotOrder, DestroyIgnoresANullObject) {
    MovementSettings settings;
    IntegerValue value{7};
    MovementInstanceBase* instance = settings.CreateInstance();
    ASSERT_NE(instance, nullptr);
    const struct {
        const char* what;
        const void* live;
        int slot;
    } cases[] = {{"settings", &settings, 2}, {"value", &value, 1}, {"instance", instance, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT((CallSlotWithNullThis(c.live, c.slot), std::exit(0)), ::testing::ExitedWithCode(0), "");
    }
    instance->Destroy();
}

// The answers of the instance slots a movement leaves to the base.
TEST(InstanceBase, DefaultsAreHarmless) {
    MovementInstanceBase base;
    HostObject object{};
    EXPECT_EQ(base.Reserved3(), 1);
    EXPECT_EQ(base.StepFrame(&object), 0);
    EXPECT_EQ(base.Reserved20(&object, 1, 2), 0);
    EXPECT_EQ(base.ControlEntry(&object, 14, 0), 0);
    EXPECT_EQ(base.QuerySpeed(&object), 0);
    EXPECT_EQ(base.QueryThrust(&object), 0);
    EXPECT_EQ(base.QueryDeceleration(&object), 0);
    EXPECT_EQ(base.QueryGravityStrength(&object), 0);
}
