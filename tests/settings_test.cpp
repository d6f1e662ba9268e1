// The settings record: defaults, the stored block, copying and comparing, the
// player, the action codes and the value objects.
#include <gtest/gtest.h>

#include <array>

#include "core/settings/movement_settings.h"
#include "core/settings/value.h"

using torvane::IntegerValue;
using torvane::MovementSettings;
using torvane::MovementSettingsBase;
using torvane::Settings;
using torvane::ValueBase;

namespace {

using Block = std::array<uint8_t, 41>;

// Stores the low byte first by shifting, so the block comes out the same whatever the byte order
// of the machine. `at` must not exceed 37: the array's operator[] makes no bounds check.
void Put32(Block& block, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) block[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A version-0 block whose every field differs from the defaults and from each
// other, with values that only survive when read with the right width and sign.
Block DistinctBlock() {
    // Byte 0 stays zero from the braces and serves as the version. The ten fields follow without
    // padding, from offset 1 up to 37 + 4 = 41, so none of them starts at a multiple of four.
    Block block{};
    Put32(block, 1, 0xFFFFFFFFu);  // thrustPower
    Put32(block, 5, 0xFFFFFF9Cu);  // rotationSpeed -100
    Put32(block, 9, 400);          // initialSpeed
    Put32(block, 13, 0x80000001u); // initialDirections
    Put32(block, 17, 0x80000000u); // deceleration
    Put32(block, 21, 0xFFFFFFFEu); // gravityStrength -2
    Put32(block, 25, 0x00010000u); // gravityDirections
    Put32(block, 29, 3);           // player
    Put32(block, 33, 2);           // thrusterButton
    Put32(block, 37, 0x12345678u); // trailingValue
    return block;
}

// The defaults are spelled out rather than compared with a fresh object, which would hide a
// changed default.
void ExpectDefaults(const MovementSettings& s) {
    EXPECT_EQ(s.trailingValue, 0);
    EXPECT_EQ(s.thrustPower, 20u);
    EXPECT_EQ(s.rotationSpeed, 10);
    EXPECT_EQ(s.initialSpeed, 0);
    EXPECT_EQ(s.initialDirections, 0x100u);
    EXPECT_EQ(s.deceleration, 0u);
    EXPECT_EQ(s.gravityStrength, 20);
    EXPECT_EQ(s.gravityDirections, 0x1000000u);
    EXPECT_EQ(s.player, 0);
    EXPECT_EQ(s.thrusterButton, 0);
}

}  // namespace

TEST(Settings, NewSettingsHoldTheDefaults) {
    MovementSettings settings;
    ExpectDefaults(settings);
    EXPECT_EQ(settings.GetPlayer(), 1);
    EXPECT_EQ(settings.InitialDirections(), 0x100u);
}

TEST(Settings, LoadBlockReadsEveryFieldAtItsOffset) {
    MovementSettings s;
    Block block = DistinctBlock();
    ASSERT_EQ(s.LoadBlock(block.data(), 41, 12345), 1);
    EXPECT_EQ(s.thrustPower, 0xFFFFFFFFu);
    EXPECT_EQ(s.rotationSpeed, -100);
    EXPECT_EQ(s.initialSpeed, 400);
    EXPECT_EQ(s.initialDirections, 0x80000001u);
    EXPECT_EQ(s.deceleration, 0x80000000u);
    EXPECT_EQ(s.gravityStrength, -2);
    EXPECT_EQ(s.gravityDirections, 0x00010000u);
    EXPECT_EQ(s.player, 3);
    EXPECT_EQ(s.thrusterButton, 2);
    EXPECT_EQ(s.trailingValue, 0x12345678);
    EXPECT_EQ(s.GetPlayer(), 4);
    EXPECT_EQ(s.InitialDirections(), 0x80000001u);
}

TEST(Settings, RejectedBlocksLeaveTheDefaults) {
    struct Case {
        const char* what;
        bool nullData;
        int32_t size;
        uint8_t version;
    };
    // Only the size passed in varies; the buffer is 41 bytes in each row. 40 and 42 show that the
    // size must match exactly, -41 that its sign counts, and 0x80 that the top bit of the version
    // does.
    const Case cases[] = {
        {"40 bytes", false, 40, 0},         {"42 bytes", false, 42, 0},
        {"no bytes", false, 0, 0},          {"negative size", false, -41, 0},
        {"version 1", false, 41, 1},        {"version 0x80", false, 41, 0x80},
        {"version 0xFF", false, 41, 0xFF},  {"null data", true, 41, 0},
        {"null data, 40 bytes", true, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block block = DistinctBlock();
        block[0] = c.version;
        MovementSettings s;
        EXPECT_EQ(s.LoadBlock(c.nullData ? nullptr : block.data(), c.size, 0), 0);
        ExpectDefaults(s);
    }
}

TEST(Settings, ARejectedBlockKeepsWhatAnEarlierLoadGave) {
    MovementSettings s;
    Block good = DistinctBlock();
    ASSERT_EQ(s.LoadBlock(good.data(), 41, 0), 1);
    // Apart from its version this block is all zeros, while each field of the good one is nonzero,
    // so a single field taken from it would break the final comparison.
    Block other{};
    other[0] = 1;
    EXPECT_EQ(s.LoadBlock(other.data(), 41, 0), 0);
    MovementSettings expected;
    ASSERT_EQ(expected.LoadBlock(good.data(), 41, 0), 1);
    EXPECT_EQ(s.IsSame(&expected), 1);
}

// Each field takes part in the comparison: a block changed in any one field,
// the last four bytes included, loads settings that are not the same.
TEST(Settings, IsSameSeesEveryField) {
    const Block base = DistinctBlock();
    MovementSettings reference;
    ASSERT_EQ(reference.LoadBlock(base.data(), 41, 0), 1);
    MovementSettings again;
    ASSERT_EQ(again.LoadBlock(base.data(), 41, 0), 1);
    EXPECT_EQ(reference.IsSame(&again), 1);
    EXPECT_EQ(again.IsSame(&reference), 1);

    // Flipping bit 0 of the outer bytes changes a field by little and by much: initialSpeed 400
    // becomes 401, then 0x01000190. A comparison that skips a field or narrows it would miss at
    // least one of these.
    for (size_t field = 1; field <= 37; field += 4) {
        for (size_t byte = 0; byte < 4; byte += 3) {  // lowest and highest byte of the field
            SCOPED_TRACE(::testing::Message() << "offset " << field + byte);
            Block changed = base;
            changed[field + byte] ^= 0x01;
            MovementSettings other;
            ASSERT_EQ(other.LoadBlock(changed.data(), 41, 0), 1);
            EXPECT_EQ(reference.IsSame(&other), 0);
            EXPECT_EQ(other.IsSame(&reference), 0);
        }
    }
}

TEST(Settings, IsSameAnswersNoForNothingAndForAnotherKindOfSettings) {
    MovementSettings s;
    // The base class can be created itself and stands for the foreign kind. Both directions are
    // asked because each call runs the left object's own IsSame.
    MovementSettingsBase foreign;
    EXPECT_EQ(s.IsSame(nullptr), 0);
    EXPECT_EQ(s.IsSame(&foreign), 0);
    EXPECT_EQ(foreign.IsSame(&s), 0);
}

TEST(Settings, CloneCopiesAllTenFieldsIntoAnIndependentObject) {
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded" : "defaults");
        MovementSettings original;
        Block block = DistinctBlock();
        if (loaded) ASSERT_EQ(original.LoadBlock(block.data(), 41, 0), 1);
        MovementSettingsBase* copy = original.Clone();
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, &original);
        EXPECT_EQ(copy->IsSame(&original), 1);
        EXPECT_EQ(original.IsSame(copy), 1);
        // This stores 76, which neither round's settings hold, so the two must now differ unless
        // they share storage. The copy belongs to the caller and ends through Destroy.
        original.SetPlayer(77);
        EXPECT_EQ(copy->IsSame(&original), 0);
        copy->Destroy();
    }
}

TEST(Settings, PlayerIsStoredZeroBasedWithoutARangeCheck) {
    struct Case {
        int32_t set;
        int32_t stored;
    };
    // INT32_MIN minus one wraps to INT32_MAX, and GetPlayer's plus one wraps it back. Plain signed
    // arithmetic would overflow there, which C++ leaves undefined.
    const Case cases[] = {{3, 2}, {1, 0}, {0, -1}, {-5, -6}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MAX - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        MovementSettings s;
        s.SetPlayer(c.set);
        EXPECT_EQ(s.player, c.stored);
        EXPECT_EQ(s.GetPlayer(), c.set);
    }
}

TEST(Settings, SupportsActionAnswersByTheLowSixteenBits) {
    struct Case {
        int32_t code;
        int32_t answer;
    };
    // 0x10400 counts as 0x0400 once the upper half is dropped, and -1 as 0xFFFF. 0x0401 shows that
    // the low byte matters, 0x8400 that bit 15 does.
    const Case cases[] = {
        {0x0400, 1},      {0x0500, 1},      {0x0600, 1},          {0x0800, 1},  {0x0900, 1},
        {0x0A00, 1},      {0x2B00, 1},      {0x2C00, 1},          {0x2F00, 1},  {0x0700, 0},
        {0x0401, 0},      {0x0000, 0},      {0x10400, 1},         {0x7FFF2F00, 1},
        {static_cast<int32_t>(0xFFFF0A00u), 1}, {-1, 0},          {static_cast<int32_t>(0x8400), 0},
        {0x2D00, 0},      {0x0300, 0},
    };
    MovementSettings s;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.code);
        EXPECT_EQ(s.SupportsAction(c.code), c.answer);
    }
    // Answers are summed as 0 or 1. The table already names nine accepted codes, so a total of 9
    // leaves no room for another among the 65536 low halves.
    int supported = 0;
    for (int32_t code = 0; code <= 0xFFFF; ++code) supported += s.SupportsAction(code);
    EXPECT_EQ(supported, 9);
}

TEST(Settings, UnnamedSlotsGiveTheirFixedAnswers) {
    MovementSettings s;
    // The base answers for itself, and not always as MovementSettings does: it accepts 0x0700,
    // which the table above refuses, and its Clone, NewValue and CreateInstance return null, so a
    // caller must check before use.
    MovementSettingsBase base;
    EXPECT_EQ(s.Reserved21(), 0);
    EXPECT_EQ(base.Reserved21(), 1);
    EXPECT_EQ(s.Reserved24(1, 2, 3), 1);
    EXPECT_EQ(base.Reserved24(1, 2, 3), 0);
    EXPECT_EQ(base.SupportsAction(0x0700), 1);
    EXPECT_EQ(base.GetPlayer(), 0);
    EXPECT_EQ(base.LoadBlock(nullptr, 41, 0), 0);
    EXPECT_EQ(base.Clone(), nullptr);
    EXPECT_EQ(base.NewValue(1, 2), nullptr);
    EXPECT_EQ(base.CreateInstance(), nullptr);
}

TEST(Values, NewValueHoldsZeroWhateverTheArguments) {
    MovementSettings s;
    const int32_t arguments[][2] = {{0, 0}, {1, 2}, {-1, INT32_MAX}, {INT32_MIN, 7}};
    for (const auto& a : arguments) {
        SCOPED_TRACE(::testing::Message() << a[0] << ", " << a[1]);
        ValueBase* value = s.NewValue(a[0], a[1]);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->Tag(), 0x44575244u);
        EXPECT_EQ(static_cast<IntegerValue*>(value)->value, 0);
        value->Destroy();
    }
}

TEST(Values, TagSpellsDwrdFromTheMostSignificantByte) {
    IntegerValue value(5);
    uint32_t tag = value.Tag();
    // Shifts pick the bytes by significance, not by their place in memory, where a little-endian
    // machine holds them reversed. The closing 0 ends the string for EXPECT_STREQ.
    const char spelled[] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
                            static_cast<char>(tag), 0};
    EXPECT_STREQ(spelled, "DWRD");
}

namespace {
// A value of another kind, to show IsSame compares kinds before values.
class OtherValue : public ValueBase {
public:
    // Valid only for an object made with new; the test below keeps its OtherValue on the stack and
    // so must not call this.
    void Destroy() override { delete this; }
    ValueBase* Clone() override { return nullptr; }
    int32_t IsSame(ValueBase*) override { return 0; }
    uint32_t Tag() override { return 0x4C4F4E47; }
    int32_t value = 42;  // the same payload as the IntegerValue below
};
}  // namespace

TEST(Values, CloneAndIsSame) {
    const int32_t held[] = {0, 42, -1, INT32_MIN, INT32_MAX};
    for (int32_t v : held) {
        SCOPED_TRACE(v);
        IntegerValue value(v);
        ValueBase* copy = value.Clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(static_cast<IntegerValue*>(copy)->value, v);
        EXPECT_EQ(copy->Tag(), 0x44575244u);
        EXPECT_EQ(copy->IsSame(&value), 1);
        EXPECT_EQ(value.IsSame(copy), 1);
        // Adding in uint32_t lets INT32_MAX step to INT32_MIN without signed overflow, so each
        // held value gets a neighbour that differs by one.
        IntegerValue different(static_cast<int32_t>(static_cast<uint32_t>(v) + 1u));
        EXPECT_EQ(value.IsSame(&different), 0);
        copy->Destroy();
    }
    IntegerValue value(42);
    OtherValue other;
    // Both payloads are 42, so only the kind can make this 0.
    EXPECT_EQ(value.IsSame(&other), 0);
    EXPECT_EQ(value.IsSame(nullptr), 0);
}
