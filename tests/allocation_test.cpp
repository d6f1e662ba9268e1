// When memory cannot be had, every operation that creates an object answers null.
#include <gtest/gtest.h>

#include <functional>

#include "core/motion/movement_instance.h"
#include "core/settings/movement_settings.h"
#include "core/settings/value.h"
#include "platform/native/native_platform_controls.h"

using torvane::IntegerValue;
using torvane::MovementInstance;
using torvane::MovementInstanceBase;
using torvane::MovementSettings;
using torvane::MovementSettingsBase;
using torvane::ValueBase;

namespace {

// Each test gets its own settings and value, built before the test body sets any allocation limit,
// so the objects it creates from are not themselves subject to that limit.
class Allocation : public ::testing::Test {
protected:
    // Lifts the limit even when a test leaves early through a failed ASSERT or ends with it still
    // set, as the test with a limit of 2 does; otherwise the limit would carry over into whatever
    // runs next.
    void TearDown() override { NativeFailAllocationsAfter(-1); }
    MovementSettings settings;
    IntegerValue value{41};
};

// One way to create an object, paired with the way to end it. The void* lets creators of unrelated
// types share one table, so each row's `destroy` has to cast back to the type its own `create`
// makes.
struct Creator {
    const char* what;
    std::function<void*(MovementSettings&, IntegerValue&)> create;
    std::function<void(void*)> destroy;
};

// The last row is a plain new expression, which can yield null only if the operator new it uses is
// declared not to throw.
const Creator kCreators[] = {
    {"CreateInstance", [](MovementSettings& s, IntegerValue&) -> void* { return s.CreateInstance(); },
     [](void* p) { static_cast<MovementInstanceBase*>(p)->Destroy(); }},
    {"Clone", [](MovementSettings& s, IntegerValue&) -> void* { return s.Clone(); },
     [](void* p) { static_cast<MovementSettingsBase*>(p)->Destroy(); }},
    {"NewValue", [](MovementSettings& s, IntegerValue&) -> void* { return s.NewValue(1, 2); },
     [](void* p) { static_cast<ValueBase*>(p)->Destroy(); }},
    {"IntegerValue::Clone", [](MovementSettings&, IntegerValue& v) -> void* { return v.Clone(); },
     [](void* p) { static_cast<ValueBase*>(p)->Destroy(); }},
    {"new MovementSettings", [](MovementSettings&, IntegerValue&) -> void* { return new MovementSettings; },
     [](void* p) { static_cast<MovementSettingsBase*>(p)->Destroy(); }},
};

}  // namespace

TEST_F(Allocation, EveryCreatorAnswersNullWhenMemoryRunsOut) {
    for (const Creator& c : kCreators) {
        SCOPED_TRACE(c.what);
        NativeFailAllocationsAfter(0);
        const uint64_t count = NativeAllocationCount();
        EXPECT_EQ(c.create(settings, value), nullptr);
        // A refused allocation is not counted, so the same `count` still serves as the baseline
        // for the successful attempt below.
        EXPECT_EQ(NativeAllocationCount(), count);
        NativeFailAllocationsAfter(-1);
        void* made = c.create(settings, value);
        EXPECT_NE(made, nullptr);
        // Exactly one allocation per creator: the next test's arithmetic depends on it.
        EXPECT_EQ(NativeAllocationCount(), count + 1);
        // EXPECT_NE carries on after a failure, so null has to be kept from `destroy` here.
        if (made != nullptr) c.destroy(made);
    }
}

TEST_F(Allocation, FailuresStartAfterTheGivenNumberOfSuccesses) {
    // Two allocations succeed, for `first` and `second`; the third fails, and so does the fourth,
    // so the failure persists instead of happening once.
    NativeFailAllocationsAfter(2);
    MovementInstanceBase* first = settings.CreateInstance();
    ValueBase* second = value.Clone();
    MovementInstanceBase* third = settings.CreateInstance();
    ValueBase* fourth = settings.NewValue(0, 0);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_EQ(fourth, nullptr);
    // Stops the test here on null, since the lines below dereference `second`.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<IntegerValue*>(second)->value, 41);
    if (first != nullptr) first->Destroy();
    second->Destroy();
}

// What the host gets back works as created: a new instance starts blank and
// initialises, a clone is a copy.
TEST_F(Allocation, CreatedObjectsAreWholeAndEndWithDestroy) {
    // Changed before cloning, so the copy has to carry this value to compare as the same.
    settings.rotationSpeed = 123;
    MovementSettingsBase* copy = settings.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->IsSame(&settings), 1);
    MovementInstanceBase* instance = copy->CreateInstance();
    ASSERT_NE(instance, nullptr);
    auto* movement = static_cast<MovementInstance*>(instance);
    EXPECT_EQ(movement->settings, nullptr);
    EXPECT_EQ(movement->rotationAccumulator, 0u);
    instance->Destroy();
    copy->Destroy();
}
