// The host calls the settings, instance and value interfaces by slot number, so
// the order of their virtual operations is a contract. On this (Itanium C++ ABI)
// build a virtual destructor takes two table entries, so slot n >= 1 sits at
// entry n + 1, and a pointer to a virtual member holds 1 + its byte offset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "motion/movement_instance_base.h"
#include "settings/movement_settings.h"
#include "settings/value.h"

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

}  // namespace

TEST(SlotOrder, SettingsOperations) {
    using S = MovementSettingsBase;
    EXPECT_EQ(SlotOf(&S::Reserved1), 1);
    EXPECT_EQ(SlotOf(&S::Destroy), 2);
    EXPECT_EQ(SlotOf(&S::ModuleHandle), 3);
    EXPECT_EQ(SlotOf(&S::Reserved4), 4);
    EXPECT_EQ(SlotOf(&S::Clone), 5);
    EXPECT_EQ(SlotOf(&S::IsSame), 6);
    EXPECT_EQ(SlotOf(&S::Reserved7), 7);
    EXPECT_EQ(SlotOf(&S::Reserved8), 8);
    EXPECT_EQ(SlotOf(&S::Reserved9), 9);
    EXPECT_EQ(SlotOf(&S::NewValue), 10);
    EXPECT_EQ(SlotOf(&S::Reserved11), 11);
    EXPECT_EQ(SlotOf(&S::Reserved12), 12);
    EXPECT_EQ(SlotOf(&S::Reserved13), 13);
    EXPECT_EQ(SlotOf(&S::Reserved14), 14);
    EXPECT_EQ(SlotOf(&S::Reserved15), 15);
    EXPECT_EQ(SlotOf(&S::Reserved16), 16);
    EXPECT_EQ(SlotOf(&S::Reserved17), 17);
    EXPECT_EQ(SlotOf(&S::SupportsAction), 18);
    EXPECT_EQ(SlotOf(&S::GetPlayer), 19);
    EXPECT_EQ(SlotOf(&S::SetPlayer), 20);
    EXPECT_EQ(SlotOf(&S::Reserved21), 21);
    EXPECT_EQ(SlotOf(&S::InitialDirections), 22);
    EXPECT_EQ(SlotOf(&S::LoadBlock), 23);
    EXPECT_EQ(SlotOf(&S::Reserved24), 24);
    EXPECT_EQ(SlotOf(&S::CreateInstance), 25);
}

TEST(SlotOrder, InstanceOperations) {
    using I = MovementInstanceBase;
    EXPECT_EQ(SlotOf(&I::Initialise), 1);
    EXPECT_EQ(SlotOf(&I::Destroy), 2);
    EXPECT_EQ(SlotOf(&I::Reserved3), 3);
    EXPECT_EQ(SlotOf(&I::StepFrame), 4);
    EXPECT_EQ(SlotOf(&I::PlaceAt), 5);
    EXPECT_EQ(SlotOf(&I::PlaceAtX), 6);
    EXPECT_EQ(SlotOf(&I::PlaceAtY), 7);
    EXPECT_EQ(SlotOf(&I::Halt), 8);
    EXPECT_EQ(SlotOf(&I::BounceBack), 9);
    EXPECT_EQ(SlotOf(&I::ReverseVelocity), 10);
    EXPECT_EQ(SlotOf(&I::Resume), 11);
    EXPECT_EQ(SlotOf(&I::ApplySpeed), 12);
    EXPECT_EQ(SlotOf(&I::Reserved13), 13);
    EXPECT_EQ(SlotOf(&I::ApplyDirection), 14);
    EXPECT_EQ(SlotOf(&I::Reserved15), 15);
    EXPECT_EQ(SlotOf(&I::ApplyDeceleration), 16);
    EXPECT_EQ(SlotOf(&I::ApplyRotationSpeed), 17);
    EXPECT_EQ(SlotOf(&I::Reserved18), 18);
    EXPECT_EQ(SlotOf(&I::ApplyGravityStrength), 19);
    EXPECT_EQ(SlotOf(&I::Reserved20), 20);
    EXPECT_EQ(SlotOf(&I::ControlEntry), 21);
    EXPECT_EQ(SlotOf(&I::QuerySpeed), 22);
    EXPECT_EQ(SlotOf(&I::QueryThrust), 23);
    EXPECT_EQ(SlotOf(&I::QueryDeceleration), 24);
    EXPECT_EQ(SlotOf(&I::QueryGravityStrength), 25);
}

TEST(SlotOrder, ValueOperations) {
    EXPECT_EQ(SlotOf(&ValueBase::Destroy), 1);
    EXPECT_EQ(SlotOf(&ValueBase::Clone), 2);
    EXPECT_EQ(SlotOf(&ValueBase::IsSame), 3);
    EXPECT_EQ(SlotOf(&ValueBase::Tag), 4);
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
